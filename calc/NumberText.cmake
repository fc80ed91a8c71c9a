# Number texts (plain C++) and the Qt pieces that read edit fields and follow the
# system's decimal separator.
add_library(dtf_numtext STATIC ${CMAKE_CURRENT_LIST_DIR}/NumberText.cpp)
target_link_libraries(dtf_numtext PUBLIC dtf_platform)

add_library(dtf_calc_qt STATIC
  ${CMAKE_CURRENT_LIST_DIR}/EditRead.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SystemLocale.cpp)
target_link_libraries(dtf_calc_qt PUBLIC dtf_numtext dtf_platform Qt6::Widgets)

if(DTF_BUILD_TESTS)
  dtf_add_test(numtext_tests SOURCES tests/NumberTextTest.cpp tests/NumberTextDigitsTest.cpp LIBS dtf_numtext)
  dtf_add_test(editread_tests QT SOURCES tests/EditReadTest.cpp LIBS dtf_calc_qt)
  # The same binary once more with Russian regional settings in the environment: the
  # separator read from the system must then be the comma.
  add_test(NAME editread_tests_ru_locale
           COMMAND editread_tests --gtest_filter=SystemLocale.*)
  set_tests_properties(editread_tests_ru_locale PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=;LANG=C.UTF-8;LC_NUMERIC=ru_RU.UTF-8;DTF_EXPECT_SEPARATOR=,")
endif()
