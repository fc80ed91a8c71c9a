<?xml version="1.0" encoding="utf-8"?>
<!-- SPDX-License-Identifier: GPL-3.0-or-later -->
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name>TForm1</name>
    <message>
        <source>Сходимость ряда и спектр...</source>
        <translation>Series convergence and spectrum...</translation>
    </message>
    <message>
        <source>Источник таблицы...</source>
        <translation>Table source...</translation>
    </message>
    <message>
        <source> Квадрат (Op1)</source>
        <translation> Square (Op1)</translation>
    </message>
    <message>
        <source> Корень (Op1) </source>
        <translation> Root (Op1) </translation>
    </message>
    <message>
        <source>Журнал операций</source>
        <translation>Operations log</translation>
    </message>
    <message>
        <source>  Аппроксимация рядами Фурье табличных функций, созданных степенными полиномами. Ver.3.3.</source>
        <translation>  Fourier series approximation of tabulated functions made from power polynomials. Ver.3.3.</translation>
    </message>
    <message>
        <source>Имя файла rкоэффициентов полинома</source>
        <translation>File name of the polynomial&apos;s coefficients</translation>
    </message>
    <message>
        <source>Загрузка коэфф. из файлов *.lbx</source>
        <translation>Load coeff. from *.lbx files</translation>
    </message>
    <message>
        <source>Сохранить коэфф. Cn в txt-файл c расширением *.lbx</source>
        <translation>Save coeff. Cn to a txt file with the extension *.lbx</translation>
    </message>
    <message>
        <source>Коэфф.  Cn  для функций :</source>
        <translation>Coeff.  Cn  for functions :</translation>
    </message>
    <message>
        <source> SI (X) Интегр. SIN</source>
        <translation> SI (X) Integr. SIN</translation>
    </message>
    <message>
        <source> Sh (X) Гиперб. SIN</source>
        <translation> Sh (X) Hyperb. SIN</translation>
    </message>
    <message>
        <source> Ch (X) Гиперб. COS</source>
        <translation> Ch (X) Hyperb. COS</translation>
    </message>
    <message>
        <source>Загрузить коэфф. Маклорена для функции.</source>
        <translation>Load the Maclaurin coeff. of the function.</translation>
    </message>
    <message>
        <source>Список коэффициентов Cn</source>
        <translation>List of coefficients Cn</translation>
    </message>
    <message>
        <source>Всего коэфф.</source>
        <translation>Total coeff.</translation>
    </message>
    <message>
        <source>Макс. степень</source>
        <translation>Max. degree</translation>
    </message>
    <message>
        <source>Выбранный коэффициент</source>
        <translation>Selected coefficient</translation>
    </message>
    <message>
        <source>Добавить значение коэффициента для степени N+1</source>
        <translation>Add a coefficient value for the degree N+1</translation>
    </message>
    <message>
        <source>Изменить значение выбранного коэффициента</source>
        <translation>Change the value of the selected coefficient</translation>
    </message>
    <message>
        <source>Степень</source>
        <translation>Degree</translation>
    </message>
    <message>
        <source>Удалить выбранный коэффициент</source>
        <translation>Delete the selected coefficient</translation>
    </message>
    <message>
        <source>Вычислить  полином</source>
        <translation>Calculate  polynomial</translation>
    </message>
    <message>
        <source>Вычислить  полином P(X)</source>
        <translation>Calculate  polynomial P(X)</translation>
    </message>
    <message>
        <source>Минимальный калькулятор</source>
        <translation>Minimal calculator</translation>
    </message>
    <message>
        <source>Итог</source>
        <translation>Result</translation>
    </message>
    <message>
        <source>Итог = Op1 + Op2</source>
        <translation>Result = Op1 + Op2</translation>
    </message>
    <message>
        <source>Итог = Op1 - Op2</source>
        <translation>Result = Op1 - Op2</translation>
    </message>
    <message>
        <source>Итог = Op1 * Op2</source>
        <translation>Result = Op1 * Op2</translation>
    </message>
    <message>
        <source>Итог = Op1 / Op2</source>
        <translation>Result = Op1 / Op2</translation>
    </message>
    <message>
        <source>Итог = Вычислить функцию </source>
        <translation>Result = Calculate function </translation>
    </message>
    <message>
        <source>Начальное значение Xb </source>
        <translation>Initial value Xb </translation>
    </message>
    <message>
        <source>Конечное значение Xe</source>
        <translation>Final value Xe</translation>
    </message>
    <message>
        <source>Множитель для Pi или  E</source>
        <translation>Multiplier for Pi or  E</translation>
    </message>
    <message>
        <source>Умножить на ПИ </source>
        <translation>Multiply by PI </translation>
    </message>
    <message>
        <source>Умножить на Е </source>
        <translation>Multiply by E </translation>
    </message>
    <message>
        <source> Поместить в  Xe</source>
        <translation> Put into  Xe</translation>
    </message>
    <message>
        <source> Поместить в  Xb</source>
        <translation> Put into  Xb</translation>
    </message>
    <message>
        <source>  Поместить в  X</source>
        <translation>  Put into  X</translation>
    </message>
    <message>
        <source>Управление аппроксимацией</source>
        <translation>Approximation control</translation>
    </message>
    <message>
        <source>Число точек </source>
        <translation>Number of points </translation>
    </message>
    <message>
        <source>Вычислить DTF в области Xb до Xe </source>
        <translation>Calculate DTF on the range Xb to Xe </translation>
    </message>
    <message>
        <source>Вывод фазы в градусах</source>
        <translation>Phase output in degrees</translation>
    </message>
    <message>
        <source>Метод вычисления интегралов DTF</source>
        <translation>Method of calculating the DTF integrals</translation>
    </message>
    <message>
        <source>Метод трапеций</source>
        <translation>Trapezoidal method</translation>
    </message>
    <message>
        <source>Симпсон M и Симпсон</source>
        <translation>Simpson M and Simpson</translation>
    </message>
    <message>
        <source>Вид DTF-отчета</source>
        <translation>DTF report view</translation>
    </message>
    <message>
        <source>Вид DTF-коэфф.</source>
        <translation>DTF coeff. view</translation>
    </message>
    <message>
        <source>DTF- суммы</source>
        <translation>DTF- sums</translation>
    </message>
    <message>
        <source>Абс. ошибки</source>
        <translation>Abs. errors</translation>
    </message>
    <message>
        <source>Очистить журнал</source>
        <translation>Clear log</translation>
    </message>
    <message>
        <source>Вывести коэффициенты полинома</source>
        <translation>Print the polynomial&apos;s coefficients</translation>
    </message>
    <message>
        <source>Сохранить журнал в файл</source>
        <translation>Save log to file</translation>
    </message>
    <message>
        <source>Выполнить выбранную функцию журнала</source>
        <translation>Run the selected log function</translation>
    </message>
    <message>
        <source>График полинома</source>
        <translation>Polynomial graph</translation>
    </message>
    <message>
        <source>График полинома, а также графики интеграла и абсолютной ошибки между точным и квадратурным способом вычисления интегралов представлены на этой и последующих вкладках. Графики автомасштабируются. Детали смотрим с помощью Click на поле графика.</source>
        <translation>The graph of the polynomial, as well as the graphs of the integral and of the absolute error between the exact and the quadrature way of calculating the integrals, are shown on this and the following tabs. The graphs scale themselves. Click on the graph&apos;s field to see the details.</translation>
    </message>
    <message>
        <source>Сохранить график P(X) в файл как *.jpg</source>
        <translation>Save the P(X) graph to a file as *.jpg</translation>
    </message>
    <message>
        <source>Полином и аппроксимация DTF</source>
        <translation>Polynomial and DTF approximation</translation>
    </message>
    <message>
        <source>Совместный график табличной функции на базе полинома F(X) и ее аппроксимации рядом Фурье ( DTF ).  Детали смотрим с помощью Click на поле графика. Расшифровка деталей идет по графику аппроксимации.</source>
        <translation>Joint graph of the tabulated function based on the polynomial F(X) and of its Fourier series approximation ( DTF ).  Click on the graph&apos;s field to see the details. The details are read from the approximation&apos;s graph.</translation>
    </message>
    <message>
        <source>Сохранить график в файл как *.jpg</source>
        <translation>Save the graph to a file as *.jpg</translation>
    </message>
    <message>
        <source>График абс. ошибки</source>
        <translation>Abs. error graph</translation>
    </message>
    <message>
        <source>AbsError(X) = F(X) [квадратурой] -  F(X) [точное]</source>
        <translation>AbsError(X) = F(X) [by quadrature] -  F(X) [exact]</translation>
    </message>
    <message>
        <source>При значениях X соответствующих первым четырем точкам  табличного представления  P(X) алгоритм автоматически использует упрощенные квадратуры, что приводит к пикам ошибки. </source>
        <translation>At the X values matching the first four points of the tabulated form of  P(X)  the algorithm automatically uses simplified quadratures, which causes peaks of the error. </translation>
    </message>
    <message>
        <source>Сохранить график AbsError в файл как *.jpg</source>
        <translation>Save the AbsError graph to a file as *.jpg</translation>
    </message>
    <message>
        <source>Файлы</source>
        <translation>Files</translation>
    </message>
    <message>
        <source>Вычисление</source>
        <translation>Calculation</translation>
    </message>
    <message>
        <source>Загрузить коэффициенты полинома</source>
        <translation>Load polynomial coefficients</translation>
    </message>
    <message>
        <source>Сохранить коэффициенты полинома как ...</source>
        <translation>Save polynomial coefficients as ...</translation>
    </message>
    <message>
        <source>Экспорт спектра по формату системы Lumenar</source>
        <translation>Export the spectrum in the format of the Lumenar system</translation>
    </message>
    <message>
        <source>Экспорт спектра по формату классов Vexilor</source>
        <translation>Export the spectrum in the format of the Vexilor classes</translation>
    </message>
    <message>
        <source>Сохранить таблицы в CSV…</source>
        <translation>Save tables to CSV…</translation>
    </message>
    <message>
        <source>Выход</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>Быстрое преобразование Фурье при больших N</source>
        <translation>Fast Fourier transform for large N</translation>
    </message>
</context>
<context>
    <name>Texts</name>
    <message>
        <source>График полинома Y = P(X)</source>
        <translation>Polynomial graph Y = P(X)</translation>
    </message>
    <message>
        <source>График DTF</source>
        <translation>DTF graph</translation>
    </message>
    <message>
        <source>График Y = Abs-ошибка аппроксимации</source>
        <translation>Graph Y = Abs-error of the approximation</translation>
    </message>
    <message>
        <source>Переполнение при операции с плавающей точкой.</source>
        <translation>Floating point operation overflow.</translation>
    </message>
    <message>
        <source>Аппроксимация рядом Фурье</source>
        <translation>Fourier series approximation</translation>
    </message>
    <message>
        <source>Вычисление гармоник...</source>
        <translation>Calculating the harmonics...</translation>
    </message>
    <message>
        <source>Вычисление ряда в точках таблицы...</source>
        <translation>Calculating the series at the table&apos;s points...</translation>
    </message>
    <message>
        <source>Подготовка вычисления...</source>
        <translation>Preparing the calculation...</translation>
    </message>
    <message>
        <source>Табулирование полинома...</source>
        <translation>Tabulating the polynomial...</translation>
    </message>
    <message>
        <source>Передача результатов...</source>
        <translation>Handing over the results...</translation>
    </message>
    <message>
        <source>Вывод результатов...</source>
        <translation>Writing the results...</translation>
    </message>
    <message>
        <source>Сходимость ряда и спектр...</source>
        <translation>Series convergence and spectrum...</translation>
    </message>
    <message>
        <source>Сходимость ряда Фурье</source>
        <translation>Convergence of the Fourier series</translation>
    </message>
    <message>
        <source>Спектр: lg Cn от n</source>
        <translation>Spectrum: lg Cn vs n</translation>
    </message>
    <message>
        <source>Ошибки: lg от lg K</source>
        <translation>Errors: lg vs lg K</translation>
    </message>
    <message>
        <source>Гармоник в ряде K:</source>
        <translation>Harmonics in the series K:</translation>
    </message>
    <message>
        <source>все</source>
        <translation>all</translation>
    </message>
    <message>
        <source>Ряд:</source>
        <translation>Series:</translation>
    </message>
    <message>
        <source>Рядом:</source>
        <translation>Alongside:</translation>
    </message>
    <message>
        <source>Выброс Гиббса от lg K</source>
        <translation>Gibbs overshoot vs lg K</translation>
    </message>
    <message>
        <source>Выброс Гиббса, %, от lg K</source>
        <translation>Gibbs overshoot, %, vs lg K</translation>
    </message>
    <message>
        <source>Точные коэффициенты...</source>
        <translation>Exact coefficients...</translation>
    </message>
    <message>
        <source>Точные коэффициенты полинома</source>
        <translation>Exact coefficients of the polynomial</translation>
    </message>
    <message>
        <source>lg |разность квадратуры и точного| от n</source>
        <translation>lg |quadrature minus exact| vs n</translation>
    </message>
    <message>
        <source>Красный: макс.абс.ошибка, синий: ср.кв.ошибка; средние Фейера: оранжевый и зеленый; множители Ланцоша: лиловый и голубой; приподнятый косинус: коричневый и серый.</source>
        <translation>Red: max.abs.error, blue: rms error; Fejer means: orange and green; Lanczos factors: purple and light blue; raised cosine: brown and grey.</translation>
    </message>
    <message>
        <source>Журнал операций изменен вручную и не сохранен.<byte value="xd"/>
Сохранить его перед выходом?</source>
        <translation>The operations log has been edited by hand and not saved.<byte value="xd"/>
Save it before exiting?</translation>
    </message>
    <message>
        <source>Открыть сеанс…</source>
        <translation>Open session…</translation>
    </message>
    <message>
        <source>Сохранить сеанс…</source>
        <translation>Save session…</translation>
    </message>
    <message>
        <source>Источник таблицы...</source>
        <translation>Table source...</translation>
    </message>
    <message>
        <source>Источник таблицы</source>
        <translation>Table source</translation>
    </message>
    <message>
        <source>Список коэффициентов полинома P(X)</source>
        <translation>List of coefficients of the polynomial P(X)</translation>
    </message>
    <message>
        <source>Формула F(X):</source>
        <translation>Formula F(X):</translation>
    </message>
    <message>
        <source>Файл данных:</source>
        <translation>Data file:</translation>
    </message>
    <message>
        <source>Примеры:</source>
        <translation>Examples:</translation>
    </message>
    <message>
        <source>Выбрать...</source>
        <translation>Choose...</translation>
    </message>
    <message>
        <source>Одна точка в строке: Y или X Y (через пробел, табуляцию или &quot;;&quot;), X с равным шагом; # - комментарий.</source>
        <translation>One point per line: Y or X Y (separated by a space, a tab or &quot;;&quot;), X with an equal step; # - comment.</translation>
    </message>
    <message>
        <source>(файл не выбран)</source>
        <translation>(no file chosen)</translation>
    </message>
    <message>
        <source>Таблица: </source>
        <translation>Table: </translation>
    </message>
    <message>
        <source>полином P(X)</source>
        <translation>polynomial P(X)</translation>
    </message>
    <message>
        <source>файл </source>
        <translation>file </translation>
    </message>
    <message>
        <source>График функции Y = F(X)</source>
        <translation>Graph of the function Y = F(X)</translation>
    </message>
    <message>
        <source>График табличной функции Y(X)</source>
        <translation>Graph of the tabulated function Y(X)</translation>
    </message>
    <message>
        <source>Ряд Фурье:</source>
        <translation>Fourier series:</translation>
    </message>
    <message>
        <source>частичная сумма S_K</source>
        <translation>partial sum S_K</translation>
    </message>
    <message>
        <source>средние Фейера</source>
        <translation>Fejer means</translation>
    </message>
    <message>
        <source>множители Ланцоша</source>
        <translation>Lanczos factors</translation>
    </message>
    <message>
        <source>приподнятый косинус</source>
        <translation>raised cosine</translation>
    </message>
    <message>
        <source>An точный</source>
        <translation>An exact</translation>
    </message>
    <message>
        <source>Bn точный</source>
        <translation>Bn exact</translation>
    </message>
    <message>
        <source>An - точный</source>
        <translation>An - exact</translation>
    </message>
    <message>
        <source>Bn - точный</source>
        <translation>Bn - exact</translation>
    </message>
    <message>
        <source>по периоду таблицы Xe - Xb</source>
        <translation>over the table&apos;s period Xe - Xb</translation>
    </message>
    <message>
        <source>по косинусам: четное продолжение, период 2*(Xe - Xb)</source>
        <translation>in cosines: even extension, period 2*(Xe - Xb)</translation>
    </message>
    <message>
        <source>по синусам: нечетное продолжение, период 2*(Xe - Xb)</source>
        <translation>in sines: odd extension, period 2*(Xe - Xb)</translation>
    </message>
    <message>
        <source>, ряд по косинусам</source>
        <translation>, cosine series</translation>
    </message>
    <message>
        <source>, ряд по синусам</source>
        <translation>, sine series</translation>
    </message>
    <message>
        <source>прямоугольная волна на [-1; 1]</source>
        <translation>square wave on [-1; 1]</translation>
    </message>
    <message>
        <source>пила на [-pi; pi]</source>
        <translation>sawtooth on [-pi; pi]</translation>
    </message>
    <message>
        <source>выпрямленный синус</source>
        <translation>rectified sine</translation>
    </message>
    <message>
        <source>треугольная волна с периодом 2</source>
        <translation>triangle wave with period 2</translation>
    </message>
    <message>
        <source>кусочный полином</source>
        <translation>piecewise polynomial</translation>
    </message>
    <message>
        <source>экспонента</source>
        <translation>exponential</translation>
    </message>
    <message>
        <source>Ошибка вычисления при суммировании</source>
        <translation>Calculation error in addition</translation>
    </message>
    <message>
        <source>Ошибка вычисления при вычитании</source>
        <translation>Calculation error in subtraction</translation>
    </message>
    <message>
        <source>Ошибка вычисления при умножении</source>
        <translation>Calculation error in multiplication</translation>
    </message>
    <message>
        <source>Ошибка вычисления при делении</source>
        <translation>Calculation error in division</translation>
    </message>
    <message>
        <source>Ошибка вычисления функции</source>
        <translation>Calculation error of the function</translation>
    </message>
    <message>
        <source> Квадрат (Op1)</source>
        <translation> Square (Op1)</translation>
    </message>
    <message>
        <source> Корень (Op1) </source>
        <translation> Root (Op1) </translation>
    </message>
    <message>
        <source>Начальное значение аргумента не может быть<byte value="xd"/>
больше или равно конечнонму значению...</source>
        <translation>The initial value of the argument cannot be<byte value="xd"/>
greater than or equal to the final value...</translation>
    </message>
    <message>
        <source>Конечное значение аргумента не может быть<byte value="xd"/>
Меньше или равно начальному значению...</source>
        <translation>The final value of the argument cannot be<byte value="xd"/>
Less than or equal to the initial value...</translation>
    </message>
    <message>
        <source>НЕДОСТАТОЧНО ПАМЯТИ ДЛЯ БЫСТРОГО ПРЕОБРАЗОВАНИЯ ФУРЬЕ.<byte value="xd"/>
Гармоники вычислены суммированием по точкам таблицы.</source>
        <translation>NOT ENOUGH MEMORY FOR THE FAST FOURIER TRANSFORM.<byte value="xd"/>
The harmonics were calculated by summing over the table&apos;s points.</translation>
    </message>
    <message>
        <source>НЕДОСТАТОЧНО ПАМЯТИ ДЛЯ БЫСТРОГО ПРЕОБРАЗОВАНИЯ ФУРЬЕ.<byte value="xd"/>
Ряд вычислен суммированием по гармоникам.</source>
        <translation>NOT ENOUGH MEMORY FOR THE FAST FOURIER TRANSFORM.<byte value="xd"/>
The series was calculated by summing over the harmonics.</translation>
    </message>
    <message>
        <source>Длина интервала аргумента (Xe - Xb) не может<byte value="xd"/>
превышать наибольшее значение числа...</source>
        <translation>The length of the argument&apos;s interval (Xe - Xb) cannot<byte value="xd"/>
exceed the largest value of a number...</translation>
    </message>
    <message>
        <source>Панель ZudodEZa1 для отображения табличных функций</source>
        <translation>ZudodEZa1 panel for displaying tabulated functions</translation>
    </message>
    <message>
        <source>Копировать график</source>
        <translation>Copy graph</translation>
    </message>
    <message>
        <source>Сохранить график как PNG…</source>
        <translation>Save graph as PNG…</translation>
    </message>
    <message>
        <source>Сохранить график как PNG (×2)…</source>
        <translation>Save graph as PNG (×2)…</translation>
    </message>
    <message>
        <source>TGraphXY : Функция с инверсным<byte value="xd"/>
или очень малым диапазоном по X.</source>
        <translation>TGraphXY : Function with an inverted<byte value="xd"/>
or very small range in X.</translation>
    </message>
    <message>
        <source>GraphXY : Не могу вычислить масштаб для оси Y</source>
        <translation>GraphXY : Cannot calculate the scale of the Y axis</translation>
    </message>
    <message>
        <source>TGraphXY : Функция с нулевым диапазоном по X</source>
        <translation>TGraphXY : Function with a zero range in X</translation>
    </message>
    <message>
        <source>TGraphXY : Функция с нулевым диапазоном по Y</source>
        <translation>TGraphXY : Function with a zero range in Y</translation>
    </message>
    <message>
        <source>TGraphXY : Массив функции не задан</source>
        <translation>TGraphXY : The function&apos;s array is not set</translation>
    </message>
    <message>
        <source>TGraphXY : По одной из осей нулевой масштаб</source>
        <translation>TGraphXY : Zero scale on one of the axes</translation>
    </message>
    <message>
        <source>TGraphXY : Неправильные масштабы по осям</source>
        <translation>TGraphXY : Wrong scales of the axes</translation>
    </message>
    <message>
        <source>TGraphXY : Чило точек функции меньше двух</source>
        <translation>TGraphXY : The function has fewer than two points</translation>
    </message>
    <message>
        <source>TGraphXY : не могу прорисовать график</source>
        <translation>TGraphXY : cannot draw the graph</translation>
    </message>
    <message>
        <source>Массив точек графика не задан<byte value="xd"/>
</source>
        <translation>The graph&apos;s array of points is not set<byte value="xd"/>
</translation>
    </message>
    <message>
        <source>Чило точек графика меньше двух<byte value="xd"/>
</source>
        <translation>The graph has fewer than two points<byte value="xd"/>
</translation>
    </message>
    <message>
        <source>График с инверсным диапазоном по X<byte value="xd"/>
</source>
        <translation>Graph with an inverted range in X<byte value="xd"/>
</translation>
    </message>
    <message>
        <source>Построение графика отменено...</source>
        <translation>Drawing of the graph cancelled...</translation>
    </message>
    <message>
        <source>Выполено ограничение диапозона по Х<byte value="xd"/>
Все значения вне диапозона показаны<byte value="xd"/>
в граничных точках.</source>
        <translation>The range in X has been limited<byte value="xd"/>
All values outside the range are shown<byte value="xd"/>
at the boundary points.</translation>
    </message>
    <message>
        <source>Выполено ограничение диапозона по Y<byte value="xd"/>
Все значения вне диапозона показаны<byte value="xd"/>
ограничены до </source>
        <translation>The range in Y has been limited<byte value="xd"/>
All values outside the range are shown<byte value="xd"/>
limited to </translation>
    </message>
    <message>
        <source>Анимация не содержит ни одного кадра</source>
        <translation>The animation has no frames</translation>
    </message>
    <message>
        <source>Кадры анимации должны быть одного размера, не больше 65535 точек</source>
        <translation>The animation&apos;s frames must be of one size, no more than 65535 pixels</translation>
    </message>
    <message>
        <source>Задержка кадра анимации вне диапазона 0 … 65535 сотых секунды</source>
        <translation>Animation frame delay out of the range 0 … 65535 hundredths of a second</translation>
    </message>
    <message>
        <source>Число повторов анимации вне диапазона 0 … 65535</source>
        <translation>Animation repeat count out of the range 0 … 65535</translation>
    </message>
    <message>
        <source>Ошибка записи GIF: </source>
        <translation>GIF write error: </translation>
    </message>
    <message>
        <source>НЕ МОГУ ПРЕОБРАЗОВАТЬ В ЦИФРУ</source>
        <translation>CANNOT CONVERT TO A DIGIT</translation>
    </message>
    <message>
        <source>Предупреждение</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Ошибка</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Информация</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Подтверждение</source>
        <translation>Confirmation</translation>
    </message>
    <message>
        <source>Да</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Нет</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Сохранить как</source>
        <translation>Save as</translation>
    </message>
    <message>
        <source>Открыть</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Указанный Файл уже существует.<byte value="xd"/>
Заменить его на новый?</source>
        <translation>The specified file already exists.<byte value="xd"/>
Replace it with the new one?</translation>
    </message>
    <message>
        <source>Возможно диск переполнен или защищен.<byte value="xd"/>
Проверьте также права доступа ...</source>
        <translation>Perhaps the disk is full or write-protected.<byte value="xd"/>
Also check the access rights ...</translation>
    </message>
    <message>
        <source>Журнал операций</source>
        <translation>Operations log</translation>
    </message>
    <message>
        <source>Подготовка журнала к правке...</source>
        <translation>Preparing the log for editing...</translation>
    </message>
    <message>
        <source>НЕДОСТАТОЧНО ПАМЯТИ ДЛЯ ПРАВКИ ЖУРНАЛА.<byte value="xd"/>
Очистите журнал или уменьшите число точек.</source>
        <translation>NOT ENOUGH MEMORY FOR EDITING THE LOG.<byte value="xd"/>
Clear the log or reduce the number of points.</translation>
    </message>
    <message>
        <source>Сохранение файла<byte value="xd"/>
</source>
        <translation>Saving of the file<byte value="xd"/>
</translation>
    </message>
    <message>
        <source><byte value="xd"/>
было прервано, файл может быть записан не полностью.<byte value="xd"/>
Его прежнее содержимое сохранено в файле<byte value="xd"/>
</source>
        <translation><byte value="xd"/>
was interrupted, the file may be written incompletely.<byte value="xd"/>
Its former contents are kept in the file<byte value="xd"/>
</translation>
    </message>
    <message>
        <source>Уже записанные файлы возвращены к прежнему содержимому.</source>
        <translation>The files already written have been returned to their former contents.</translation>
    </message>
    <message>
        <source>ОШИБКА ПРИ ВЫЧИСЛЕНИИ ПОЛИНОМА:</source>
        <translation>ERROR WHILE CALCULATING THE POLYNOMIAL:</translation>
    </message>
    <message>
        <source>Полином не задан</source>
        <translation>Polynomial not set</translation>
    </message>
    <message>
        <source>Коэффициенты: </source>
        <translation>Coefficients: </translation>
    </message>
    <message>
        <source>Новый список коэффициентов</source>
        <translation>New list of coefficients</translation>
    </message>
    <message>
        <source>ОШИБКА ЗАГРУЗКИ КОЭФФИЦИЕНТОВ ИЗ ФАЙЛА:<byte value="xd"/>
</source>
        <translation>ERROR LOADING COEFFICIENTS FROM FILE:<byte value="xd"/>
</translation>
    </message>
    <message>
        <source>ОШИБКА СОХРАНЕНИЯ КОЭФФИЦИЕНТОВ В ФАЙЛ:<byte value="xd"/>
</source>
        <translation>ERROR SAVING COEFFICIENTS TO FILE:<byte value="xd"/>
</translation>
    </message>
    <message>
        <source>Внаале установите значение коэффициента.</source>
        <translation>First set the value of the coefficient.</translation>
    </message>
    <message>
        <source>Вставить список</source>
        <translation>Paste list</translation>
    </message>
    <message>
        <source>Отменить изменение списка</source>
        <translation>Undo list change</translation>
    </message>
    <message>
        <source>Очистить список</source>
        <translation>Clear list</translation>
    </message>
    <message>
        <source>В буфере обмена нет коэффициентов.<byte value="xd"/>
Коэффициенты разделяются знаком &quot;;&quot; или переводом строки.</source>
        <translation>The clipboard holds no coefficients.<byte value="xd"/>
Coefficients are separated by &quot;;&quot; or a line break.</translation>
    </message>
    <message>
        <source>Список не вставлен: элемент </source>
        <translation>List not pasted: item </translation>
    </message>
    <message>
        <source>&quot;) - не число.</source>
        <translation>&quot;) is not a number.</translation>
    </message>
    <message>
        <source>Список не вставлен: для него не хватает памяти.</source>
        <translation>List not pasted: not enough memory for it.</translation>
    </message>
    <message>
        <source>НЕДОПУСТИМОЕ ЧИСЛО ТОЧЕК: </source>
        <translation>INVALID NUMBER OF POINTS: </translation>
    </message>
    <message>
        <source><byte value="xd"/>
Число точек должно быть целым числом не больше 2147483647.</source>
        <translation><byte value="xd"/>
The number of points must be an integer no greater than 2147483647.</translation>
    </message>
    <message>
        <source>НЕДОСТАТОЧНО ПАМЯТИ ДЛЯ ТАБЛИЦЫ ИЗ </source>
        <translation>NOT ENOUGH MEMORY FOR A TABLE OF </translation>
    </message>
    <message>
        <source> ТОЧЕК.<byte value="xd"/>
Уменьшите число точек.</source>
        <translation> POINTS.<byte value="xd"/>
Reduce the number of points.</translation>
    </message>
    <message>
        <source>ОШИБКА ПРИ ВЫЧИСЛЕНИИ DTF:<byte value="xd"/>
</source>
        <translation>ERROR WHILE CALCULATING DTF:<byte value="xd"/>
</translation>
    </message>
    <message>
        <source>=== ТАБЛИЦА ЗНАЧЕНИЙ ПОЛИНОМА ===</source>
        <translation>=== TABLE OF POLYNOMIAL VALUES ===</translation>
    </message>
    <message>
        <source>    Шаг (по X) вычислений полинома = </source>
        <translation>    Step (in X) of the polynomial&apos;s table = </translation>
    </message>
    <message>
        <source>    i - номер точки табличной функции</source>
        <translation>    i - point number of the tabulated function</translation>
    </message>
    <message>
        <source>    Столбцы: i, Xi, Yi</source>
        <translation>    Columns: i, Xi, Yi</translation>
    </message>
    <message>
        <source>=== ТАБЛИЦА ЗНАЧЕНИЙ ФУНКЦИИ ===</source>
        <translation>=== TABLE OF FUNCTION VALUES ===</translation>
    </message>
    <message>
        <source>    Функция F(X) = </source>
        <translation>    Function F(X) = </translation>
    </message>
    <message>
        <source>    Шаг (по X) вычислений функции = </source>
        <translation>    Step (in X) of the function&apos;s table = </translation>
    </message>
    <message>
        <source>    Столбцы: i, Xi, F(Xi)</source>
        <translation>    Columns: i, Xi, F(Xi)</translation>
    </message>
    <message>
        <source>=== ТАБЛИЦА ДАННЫХ ИЗ ФАЙЛА ===</source>
        <translation>=== TABLE OF DATA FROM FILE ===</translation>
    </message>
    <message>
        <source>    Файл данных: </source>
        <translation>    Data file: </translation>
    </message>
    <message>
        <source>, точек: </source>
        <translation>, points: </translation>
    </message>
    <message>
        <source>    Шаг (по X) таблицы = </source>
        <translation>    Step (in X) of the table = </translation>
    </message>
    <message>
        <source>Таблица не задана</source>
        <translation>Table not set</translation>
    </message>
    <message>
        <source>=== ТАБЛИЦА КОЭФФИЦИЕНТОВ РЯДА ФУРЬЕ ===</source>
        <translation>=== TABLE OF FOURIER SERIES COEFFICIENTS ===</translation>
    </message>
    <message>
        <source>    n - номер гармоники</source>
        <translation>    n - harmonic number</translation>
    </message>
    <message>
        <source>    Столбцы: n, Cn, Pn</source>
        <translation>    Columns: n, Cn, Pn</translation>
    </message>
    <message>
        <source>    Столбцы: n, An, Bn</source>
        <translation>    Columns: n, An, Bn</translation>
    </message>
    <message>
        <source>    Ряд по косинусам: четное продолжение таблицы, период 2*(Xe - Xb)</source>
        <translation>    Cosine series: even extension of the table, period 2*(Xe - Xb)</translation>
    </message>
    <message>
        <source>    Ряд по синусам: нечетное продолжение таблицы, период 2*(Xe - Xb)</source>
        <translation>    Sine series: odd extension of the table, period 2*(Xe - Xb)</translation>
    </message>
    <message>
        <source>=== ТАБЛИЦА АППРОКСИМАЦИИ РЯДОМ ФУРЬЕ ===</source>
        <translation>=== TABLE OF FOURIER SERIES APPROXIMATION ===</translation>
    </message>
    <message>
        <source>    Столбцы: i, Xi, Yi, DTF-Yi, AbsError</source>
        <translation>    Columns: i, Xi, Yi, DTF-Yi, AbsError</translation>
    </message>
    <message>
        <source>Индекс макс.абс.ошиб. = </source>
        <translation>Index of max.abs.err. = </translation>
    </message>
    <message>
        <source>Макс.абс.ошибка       = </source>
        <translation>Max.abs.error         = </translation>
    </message>
    <message>
        <source>Средняя абс.ошибка    = </source>
        <translation>Mean abs.error        = </translation>
    </message>
    <message>
        <source>Дисперсия абс.ошибки  = </source>
        <translation>Abs.error dispersion  = </translation>
    </message>
    <message>
        <source>Прив.относит.ошибка   = </source>
        <translation>Normalized rel.error  = </translation>
    </message>
    <message>
        <source>ОШИБКА СОХРАНЕНИЯ ЖУРНАЛА В ФАЙЛ:<byte value="xd"/>
</source>
        <translation>ERROR SAVING THE LOG TO FILE:<byte value="xd"/>
</translation>
    </message>
    <message>
        <source>// СПЕКТР(Cn,Pn) Vexilor</source>
        <translation>// SPECTRUM(Cn,Pn) Vexilor</translation>
    </message>
    <message>
        <source>// СПЕКТР(Cn,Pn) Lumenar</source>
        <translation>// SPECTRUM(Cn,Pn) Lumenar</translation>
    </message>
    <message>
        <source>// ФАЙЛ : </source>
        <translation>// FILE : </translation>
    </message>
    <message>
        <source>// СПЕКТР Ver 1.01.</source>
        <translation>// SPECTRUM Ver 1.01.</translation>
    </message>
    <message>
        <source>// ФАЙЛ СОХРАНЕН : </source>
        <translation>// FILE SAVED : </translation>
    </message>
    <message>
        <source>// Колонки :  Num,  Amp,  Phs(rad)</source>
        <translation>// Columns :  Num,  Amp,  Phs(rad)</translation>
    </message>
    <message>
        <source>// Колонки : Amp,  Phs(rad)</source>
        <translation>// Columns : Amp,  Phs(rad)</translation>
    </message>
    <message>
        <source>// КОНЕЦ</source>
        <translation>// END</translation>
    </message>
    <message>
        <source>Уже существует файл с именем:<byte value="xd"/>
</source>
        <translation>A file already exists with the name:<byte value="xd"/>
</translation>
    </message>
    <message>
        <source><byte value="xd"/>
Заменить его на новый?</source>
        <translation><byte value="xd"/>
Replace it with the new one?</translation>
    </message>
    <message>
        <source>Ошибка при сохранении файла: <byte value="xd"/>
</source>
        <translation>Error while saving the file: <byte value="xd"/>
</translation>
    </message>
    <message>
        <source>НЕТ ТАБЛИЦЫ ДЛЯ СОХРАНЕНИЯ.<byte value="xd"/>
Сначала вычислите DTF.</source>
        <translation>NO TABLE TO SAVE.<byte value="xd"/>
Calculate DTF first.</translation>
    </message>
    <message>
        <source>ГАРМОНИКИ ОТНОСЯТСЯ К ДРУГОЙ ТАБЛИЦЕ.<byte value="xd"/>
Файл гармоник записан без строк: вычислите DTF для этой таблицы.</source>
        <translation>THE HARMONICS BELONG TO ANOTHER TABLE.<byte value="xd"/>
The harmonics file was written without rows: calculate DTF for this table.</translation>
    </message>
    <message>
        <source>    Аппроксимация частичной суммой ряда, гармоник K = </source>
        <translation>    Approximation by the partial sum of the series, harmonics K = </translation>
    </message>
    <message>
        <source>    Аппроксимация средними Фейера, гармоник K = </source>
        <translation>    Approximation by Fejer means, harmonics K = </translation>
    </message>
    <message>
        <source>    Аппроксимация сигма-множителями Ланцоша, гармоник K = </source>
        <translation>    Approximation by Lanczos sigma factors, harmonics K = </translation>
    </message>
    <message>
        <source>    Аппроксимация приподнятым косинусом, гармоник K = </source>
        <translation>    Approximation by raised cosine, harmonics K = </translation>
    </message>
    <message>
        <source> из M = </source>
        <translation> of M = </translation>
    </message>
    <message>
        <source> (задано K = </source>
        <translation> (asked K = </translation>
    </message>
    <message>
        <source>Наклон lg ошибки по lg K (K = </source>
        <translation>Slope of lg error vs lg K (K = </translation>
    </message>
    <message>
        <source>): макс. </source>
        <translation>): max. </translation>
    </message>
    <message>
        <source>; ср.кв. </source>
        <translation>; rms </translation>
    </message>
    <message>
        <source>; Фейер: макс. </source>
        <translation>; Fejer: max. </translation>
    </message>
    <message>
        <source>Выброс Гиббса при K = </source>
        <translation>Gibbs overshoot at K = </translation>
    </message>
    <message>
        <source>ТОЧНЫЕ КОЭФФИЦИЕНТЫ ИЗВЕСТНЫ ТОЛЬКО ДЛЯ ПОЛИНОМА P(X).<byte value="xd"/>
Вычислите DTF по списку коэффициентов.</source>
        <translation>EXACT COEFFICIENTS ARE KNOWN ONLY FOR THE POLYNOMIAL P(X).<byte value="xd"/>
Calculate DTF from the list of coefficients.</translation>
    </message>
    <message>
        <source>ОШИБКА СОХРАНЕНИЯ СЕАНСА В ФАЙЛ:<byte value="xd"/>
</source>
        <translation>ERROR SAVING THE SESSION TO FILE:<byte value="xd"/>
</translation>
    </message>
    <message>
        <source>ОШИБКА ЗАГРУЗКИ СЕАНСА ИЗ ФАЙЛА:<byte value="xd"/>
</source>
        <translation>ERROR LOADING THE SESSION FROM FILE:<byte value="xd"/>
</translation>
    </message>
    <message>
        <source>Это не файл сеанса DTF Approx.</source>
        <translation>This is not a DTF Approx session file.</translation>
    </message>
    <message>
        <source>Строка </source>
        <translation>Line </translation>
    </message>
    <message>
        <source>непонятная строка </source>
        <translation>unrecognized line </translation>
    </message>
    <message>
        <source> задано второй раз.</source>
        <translation> is given a second time.</translation>
    </message>
    <message>
        <source>значение </source>
        <translation>value </translation>
    </message>
    <message>
        <source> не подходит для </source>
        <translation> does not suit </translation>
    </message>
    <message>
        <source>Нет строки </source>
        <translation>No line </translation>
    </message>
    <message>
        <source>Файл не прочитан: </source>
        <translation>File not read: </translation>
    </message>
    <message>
        <source>; S_K: макс. </source>
        <translation>; S_K: max. </translation>
    </message>
    <message>
        <source>; Ланцош: макс. </source>
        <translation>; Lanczos: max. </translation>
    </message>
    <message>
        <source>; косинус: макс. </source>
        <translation>; cosine: max. </translation>
    </message>
    <message>
        <source>): Фейер: макс. </source>
        <translation>): Fejer: max. </translation>
    </message>
    <message>
        <source>): Ланцош: макс. </source>
        <translation>): Lanczos: max. </translation>
    </message>
    <message>
        <source>): косинус: макс. </source>
        <translation>): cosine: max. </translation>
    </message>
    <message>
        <source>Фейер</source>
        <translation>Fejer</translation>
    </message>
    <message>
        <source>Ланцош</source>
        <translation>Lanczos</translation>
    </message>
    <message>
        <source>косинус</source>
        <translation>cosine</translation>
    </message>
    <message>
        <source>ОШИБКА В ФОРМУЛЕ:<byte value="xd"/>
</source>
        <translation>ERROR IN THE FORMULA:<byte value="xd"/>
</translation>
    </message>
    <message>
        <source>Символ </source>
        <translation>Character </translation>
    </message>
    <message>
        <source>Формула не задана.</source>
        <translation>No formula given.</translation>
    </message>
    <message>
        <source>Формула длиннее </source>
        <translation>Formula longer than </translation>
    </message>
    <message>
        <source> символов.</source>
        <translation> characters.</translation>
    </message>
    <message>
        <source>слишком много вложенных скобок, функций и знаков.</source>
        <translation>too many nested brackets, functions and signs.</translation>
    </message>
    <message>
        <source>ожидается число, X, pi, e, функция или &quot;(&quot;.</source>
        <translation>a number, X, pi, e, a function or &quot;(&quot; expected.</translation>
    </message>
    <message>
        <source>ожидается знак операции или конец формулы.</source>
        <translation>an operation sign or the end of the formula expected.</translation>
    </message>
    <message>
        <source>ожидается знак операции или &quot;)&quot;.</source>
        <translation>an operation sign or &quot;)&quot; expected.</translation>
    </message>
    <message>
        <source>ожидается знак операции, &quot;;&quot; или &quot;)&quot;.</source>
        <translation>an operation sign, &quot;;&quot; or &quot;)&quot; expected.</translation>
    </message>
    <message>
        <source>ожидается &quot;(&quot; после имени функции </source>
        <translation>&quot;(&quot; expected after the function name </translation>
    </message>
    <message>
        <source>неизвестное имя </source>
        <translation>unknown name </translation>
    </message>
    <message>
        <source>число вне допустимого диапазона.</source>
        <translation>number out of the allowed range.</translation>
    </message>
    <message>
        <source>функция </source>
        <translation>function </translation>
    </message>
    <message>
        <source> требует 1 аргумент.</source>
        <translation> takes 1 argument.</translation>
    </message>
    <message>
        <source> требует 2 аргумента.</source>
        <translation> takes 2 arguments.</translation>
    </message>
    <message>
        <source> требует 3 аргумента.</source>
        <translation> takes 3 arguments.</translation>
    </message>
    <message>
        <source> требует не меньше 2 аргументов.</source>
        <translation> takes at least 2 arguments.</translation>
    </message>
    <message>
        <source>ОШИБКА ПРИ ВЫЧИСЛЕНИИ ФОРМУЛЫ:<byte value="xd"/>
</source>
        <translation>ERROR WHILE CALCULATING THE FORMULA:<byte value="xd"/>
</translation>
    </message>
    <message>
        <source>Значение F(X) не определено при X = </source>
        <translation>F(X) is undefined at X = </translation>
    </message>
    <message>
        <source>ОШИБКА ЗАГРУЗКИ ДАННЫХ ИЗ ФАЙЛА:<byte value="xd"/>
</source>
        <translation>ERROR LOADING DATA FROM FILE:<byte value="xd"/>
</translation>
    </message>
    <message>
        <source>не читается: ожидается одно число (Y) или два числа (X Y).</source>
        <translation>unreadable: one number (Y) or two numbers (X Y) expected.</translation>
    </message>
    <message>
        <source>число столбцов не такое, как в первой строке данных: </source>
        <translation>the number of columns differs from the first data line: </translation>
    </message>
    <message>
        <source>X выпадает из равномерного шага по X.</source>
        <translation>X falls out of the even step in X.</translation>
    </message>
    <message>
        <source>X последней строки данных не больше X первой.</source>
        <translation>X of the last data line is not greater than X of the first.</translation>
    </message>
    <message>
        <source>В файле меньше двух точек.</source>
        <translation>The file has fewer than two points.</translation>
    </message>
    <message>
        <source>В файле больше 2147483647 точек.</source>
        <translation>The file has more than 2147483647 points.</translation>
    </message>
    <message>
        <source>Недостаточно памяти для таблицы из файла.</source>
        <translation>Not enough memory for the table from the file.</translation>
    </message>
    <message>
        <source>Файл не открывается: </source>
        <translation>The file does not open: </translation>
    </message>
    <message>
        <source>Файл данных не задан.</source>
        <translation>No data file given.</translation>
    </message>
    <message>
        <source>Число точек </source>
        <translation>Number of points </translation>
    </message>
    <message>
        <source>DTF- суммы</source>
        <translation>DTF- sums</translation>
    </message>
    <message>
        <source>Абс. ошибки</source>
        <translation>Abs. errors</translation>
    </message>
    <message>
        <source>Сохранить журнал в файл</source>
        <translation>Save log to file</translation>
    </message>
    <message>
        <source>График полинома</source>
        <translation>Polynomial graph</translation>
    </message>
    <message>
        <source>Файлы</source>
        <translation>Files</translation>
    </message>
    <message>
        <source>Вычисление</source>
        <translation>Calculation</translation>
    </message>
    <message>
        <source>Сохранить таблицы в CSV…</source>
        <translation>Save tables to CSV…</translation>
    </message>
    <message>
        <source>Выход</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>Быстрое преобразование Фурье при больших N</source>
        <translation>Fast Fourier transform for large N</translation>
    </message>
    <message>
        <source>Показать сборку ряда</source>
        <translation>Show the series building up</translation>
    </message>
    <message>
        <source>Остановить показ</source>
        <translation>Stop the show</translation>
    </message>
    <message>
        <source>Сохранить сборку ряда...</source>
        <translation>Save the series building up...</translation>
    </message>
    <message>
        <source>GIF (*.gif)|*.gif|PNG, кадры по номерам (*.png)|*.png</source>
        <translation>GIF (*.gif)|*.gif|PNG, numbered frames (*.png)|*.png</translation>
    </message>
    <message>
        <source>Нет кадров: сборка ряда показывается после расчёта, для K от 1 до M</source>
        <translation>No frames: the series builds up after a run, for K from 1 to M</translation>
    </message>
    <message>
        <source>Недостаточно памяти для кадров анимации</source>
        <translation>Not enough memory for the animation&apos;s frames</translation>
    </message>
    <message>
        <source>Сохранить таблицу сходимости (CSV)…</source>
        <translation>Save the convergence table (CSV)…</translation>
    </message>
    <message>
        <source>Спектр пуст: меньше двух гармоник n ≥ 1 с амплитудой выше порога 1E-12, который отсекает шум округления.</source>
        <translation>The spectrum is empty: fewer than two harmonics n ≥ 1 have an amplitude above the cut of 1E-12 that removes rounding noise.</translation>
    </message>
    <message>
        <source>ЖУРНАЛ ИЗ </source>
        <translation>A LOG OF </translation>
    </message>
    <message>
        <source> СТРОК.<byte value="xd"/>
</source>
        <translation> LINES.<byte value="xd"/>
</translation>
    </message>
    <message>
        <source>Первое изменение займет около </source>
        <translation>The first edit takes about </translation>
    </message>
    <message>
        <source> с и </source>
        <translation> s and </translation>
    </message>
    <message>
        <source> МБ памяти.<byte value="xd"/>
</source>
        <translation> MB of memory.<byte value="xd"/>
</translation>
    </message>
    <message>
        <source>Для его изменения нужно около </source>
        <translation>Editing it needs about </translation>
    </message>
    <message>
        <source> МБ памяти, а их нет.<byte value="xd"/>
</source>
        <translation> MB of memory, which is not there.<byte value="xd"/>
</translation>
    </message>
    <message>
        <source>Сохранить журнал в файл вместо изменения? (Да: сохранить, Нет: изменять, Отмена: ничего)</source>
        <translation>Save the log to a file instead of editing it? (Yes: save, No: edit, Cancel: nothing)</translation>
    </message>
    <message>
        <source>Сохранить журнал в файл? (Да: сохранить, Отмена: ничего)</source>
        <translation>Save the log to a file? (Yes: save, Cancel: nothing)</translation>
    </message>
    <message>
        <source>X: lg K, Y: lg ошибки</source>
        <translation>X: lg K, Y: lg error</translation>
    </message>
    <message>
        <source>X: lg K, Y: выброс Гиббса, %</source>
        <translation>X: lg K, Y: Gibbs overshoot, %</translation>
    </message>
    <message>
        <source>: макс.абс.ошибка</source>
        <translation>: max.abs.error</translation>
    </message>
    <message>
        <source>: ср.кв.ошибка</source>
        <translation>: rms error</translation>
    </message>
    <message>
        <source>Сходимость ряда...</source>
        <translation>Convergence of the series...</translation>
    </message>
</context>
</TS>
