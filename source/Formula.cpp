// SPDX-License-Identifier: GPL-3.0-or-later
#include "source/Formula.h"

#include <cmath>
#include <cstring>

#include "calc/MiniCalcCore.h"
#include "numtext/NumberText.h"
#include "source/SourceTexts.h"

namespace {

// The operations of the program. Each leaves the stack one value higher (a push), as high
// (a function of one value) or lower (the others); the jumps carry and/or/if.
enum TOp : uint8_t {
    kPushConst,   // Arg: the constant's index
    kPushX,
    kNeg,
    kAdd,
    kSub,
    kMul,
    kDiv,
    kPow,
    kFn1,         // Fn: a function of one value (TFn)
    kFn2,         // Fn: kFnPower or kFnMod
    kMin,         // Arg: the argument count
    kMax,
    kLt,
    kLe,
    kGt,
    kGe,
    kEq,
    kNe,
    kNot,
    kBool,        // the top becomes 1 or 0
    kJumpIfFalse, // pops the condition; jumps to Arg when it is 0
    kJump,        // to Arg
    kAndJump,     // top 0: leaves it and jumps to Arg; otherwise pops it
    kOrJump,      // top not 0: makes it 1 and jumps to Arg; otherwise pops it
};

// Functions of one value: below kFnOwn the calculator's item numbers, then the formula's
// own.
enum TFn : uint8_t {
    kFnPower = 2,  // the calculator's item (with kFn2)
    kFnOwn = 100,
    kFnAbs = kFnOwn,
    kFnSign,
    kFnFloor,
    kFnFrac,
    kFnStep,
    kFnMod,  // with kFn2
};

// Each constant is the Extended nearest to the exact value.
constexpr Extended kE = 2.71828182845904523536028747135266249775724709369995L;

// The kind fixes the argument count and the code made: Fn1 takes exactly one, Fn2 two, Min and Max
// two or more in one step, and If three with jumps between them.
enum class TKind : uint8_t { Fn1, Fn2, Min, Max, If };

struct TFunction {
    const char* name;  // lower case
    TKind kind;
    // Copied unchanged into the step's Fn for Fn1 and Fn2; the entries of the other kinds carry 0
    // and it is not used.
    uint8_t fn;
};

// The names of the functions, in lower case; a name is matched in any letter case.
constexpr TFunction kFunctions[] = {
    {"sqr", TKind::Fn1, 0},        {"sqrt", TKind::Fn1, 1},        {"power", TKind::Fn2, kFnPower},
    {"exp", TKind::Fn1, 3},        {"ln", TKind::Fn1, 4},          {"log2", TKind::Fn1, 5},
    {"log10", TKind::Fn1, 6},      {"lg", TKind::Fn1, 6},          {"degtorad", TKind::Fn1, 8},
    {"radtodeg", TKind::Fn1, 9},   {"sin", TKind::Fn1, 10},        {"arcsin", TKind::Fn1, 11},
    {"cos", TKind::Fn1, 12},       {"arccos", TKind::Fn1, 13},     {"tan", TKind::Fn1, 14},
    {"arctan", TKind::Fn1, 15},    {"cotan", TKind::Fn1, 16},      {"arccotan", TKind::Fn1, 17},
    {"sec", TKind::Fn1, 18},       {"arcsec", TKind::Fn1, 19},     {"sinh", TKind::Fn1, 20},
    {"arcsinh", TKind::Fn1, 21},   {"cosh", TKind::Fn1, 22},       {"arccosh", TKind::Fn1, 23},
    {"tanh", TKind::Fn1, 24},      {"arctanh", TKind::Fn1, 25},    {"cotanh", TKind::Fn1, 26},
    {"arccotanh", TKind::Fn1, 27}, {"sech", TKind::Fn1, 28},       {"arcsech", TKind::Fn1, 29},
    {"abs", TKind::Fn1, kFnAbs},   {"sign", TKind::Fn1, kFnSign},  {"floor", TKind::Fn1, kFnFloor},
    {"frac", TKind::Fn1, kFnFrac}, {"step", TKind::Fn1, kFnStep},  {"mod", TKind::Fn2, kFnMod},
    {"min", TKind::Min, 0},        {"max", TKind::Max, 0},         {"if", TKind::If, 0},
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// Bytes above ASCII are not letters, so a UTF-8 character ends a name; an underscore may begin
// one.
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Only name is folded, so lower must already be in lower case. The lengths are compared first, so
// "sinh" does not match "sin".
bool SameName(std::string_view name, const char* lower) {
    const size_t n = std::strlen(lower);
    if (name.size() != n) return false;
    for (size_t i = 0; i < n; ++i)
        if (Lower(name[i]) != lower[i]) return false;
    return true;
}

// The "π" of UTF-8.
constexpr char kPiUtf8[] = "\xCF\x80";

// Bad is not reported by the scanner: the grammar rule that meets it fails with what it expected
// at that place.
enum class TTok : uint8_t { End, Number, Name, Pi, Open, Close, Sep, Plus, Minus, Star, Slash, Caret,
                            Lt, Le, Gt, Ge, Eq, Ne, Bad };

// Covers the bytes [begin, end) of the text; end is also where the search for the next token
// starts.
struct TToken {
    TTok kind = TTok::End;
    size_t begin = 0;  // byte offset in the text
    size_t end = 0;
};

// Thrown inside the parser only: the byte offset of the fault and its text.
struct TSyntaxError {
    size_t offset;
    std::string reason;
};

// A one-pass compiler with one token of lookahead and no syntax tree. Each rule starts with tok_
// on its first token and leaves it on the first token after its part, and emits its steps as it
// reads, operands before their operator. A rule that succeeds leaves depth_ exactly one higher
// than it found it; Push and Pop must keep to that, because the size of the evaluation stack comes
// from it.
class TParser {
public:
    // The decimal separator is read once, so the whole text is scanned by one rule. The text and
    // both vectors are held by reference and must outlive the parser.
    TParser(std::string_view text, std::vector<TFormulaStep>& program, std::vector<Extended>& constants)
        : text_(text), program_(program), constants_(constants), sep_(DecimalSeparator()) {
        // The rules look at tok_ on entry, so the first token must be loaded before Parse.
        Advance();
    }

    // Returns the greatest stack height any path can reach, which becomes the formula's
    // StackSize().
    size_t Parse() {
        Formula();
        // A complete formula followed by more text, as in "2 3" or "x)", is an error at the first
        // token left over.
        if (tok_.kind != TTok::End) Fail(tok_.begin, kFormulaExpectOperatorOrEnd);
        return maxDepth_;
    }

private:
    std::string_view text_;
    std::vector<TFormulaStep>& program_;
    std::vector<Extended>& constants_;
    char sep_;
    TToken tok_;
    int nesting_ = 0;
    size_t depth_ = 0;     // stack height at this point of the program
    size_t maxDepth_ = 0;

    [[noreturn]] static void Fail(size_t offset, std::string reason) { throw TSyntaxError{offset, std::move(reason)}; }

    // One level deeper for the parts that call themselves; the guard keeps the parser's own
    // stack small whatever the text.
    struct TNest {
        TParser& p;
        explicit TNest(TParser& parser) : p(parser) {
            // When this throws, the destructor does not run and the count stays one too high; the
            // exception ends the parse, so the count is not used again.
            if (++p.nesting_ > kFormulaMaxDepth) Fail(p.tok_.begin, kFormulaTooDeep);
        }
        ~TNest() { --p.nesting_; }
    };

    // Does not touch depth_: the caller must follow it with the Push or Pop that matches the
    // operation's effect.
    void Emit(uint8_t op, int32_t arg = 0, uint8_t fn = 0) { program_.push_back({op, fn, arg}); }
    void Push() {
        if (++depth_ > maxDepth_) maxDepth_ = depth_;
    }
    void Pop(size_t n = 1) { depth_ -= n; }
    // Each use gets its own entry, even for equal values, so the index is always that of the last
    // element.
    void PushConstant(Extended v) {
        constants_.push_back(v);
        Emit(kPushConst, static_cast<int32_t>(constants_.size() - 1));
        Push();
    }
    // The index the next emitted step will get. As a jump target it may equal the final program
    // size, which simply ends the evaluation loop.
    int32_t Here() const { return static_cast<int32_t>(program_.size()); }
    void Patch(int32_t at) { program_[static_cast<size_t>(at)].Arg = Here(); }

    // ---- the tokens ----
    void Advance() {
        const size_t n = text_.size();
        size_t i = tok_.end;
        while (i < n && (text_[i] == ' ' || text_[i] == '\t' || text_[i] == '\r' || text_[i] == '\n')) ++i;
        tok_.begin = i;
        if (i >= n) {
            // The end token sits one past the last byte, so a fault there is placed after the
            // text; calling Advance again gives the same token.
            tok_ = {TTok::End, n, n};
            return;
        }
        const char c = text_[i];
        auto one = [&](TTok k, size_t len = 1) { tok_ = {k, i, i + len}; };
        const char next = i + 1 < n ? text_[i + 1] : '\0';
        // A separator starts a number only before a digit, so ".5" is a number with the decimal
        // point.
        if (IsDigit(c) || (c == sep_ && IsDigit(next))) return ScanNumber(i);
        if (IsLetter(c)) {
            size_t j = i + 1;
            while (j < n && (IsLetter(text_[j]) || IsDigit(text_[j]))) ++j;
            return one(TTok::Name, j - i);
        }
        if (c == kPiUtf8[0] && next == kPiUtf8[1]) return one(TTok::Pi, 2);
        switch (c) {
        case '(': return one(TTok::Open);
        case ')': return one(TTok::Close);
        case ';': return one(TTok::Sep);
        // With the decimal comma, "max(1,5)" never gets here for its comma: ScanNumber takes "1,5"
        // as one number, and the call then fails for having one argument.
        case ',': return one(sep_ == ',' ? TTok::Bad : TTok::Sep);
        case '+': return one(TTok::Plus);
        case '-': return one(TTok::Minus);
        case '*': return one(TTok::Star);
        case '/': return one(TTok::Slash);
        case '^': return one(TTok::Caret);
        case '=': return one(TTok::Eq);
        // The two-character signs are tried first; otherwise "<=" would be split into "<" and a
        // stray "=".
        case '<':
            if (next == '=') return one(TTok::Le, 2);
            if (next == '>') return one(TTok::Ne, 2);
            return one(TTok::Lt);
        case '>':
            if (next == '=') return one(TTok::Ge, 2);
            return one(TTok::Gt);
        case '!':
            if (next == '=') return one(TTok::Ne, 2);
            return one(TTok::Bad);
        default: return one(TTok::Bad);
        }
    }

    void ScanNumber(size_t i) {
        const size_t n = text_.size();
        size_t j = i;
        while (j < n && IsDigit(text_[j])) ++j;
        if (j < n && text_[j] == sep_) {
            ++j;
            while (j < n && IsDigit(text_[j])) ++j;
        }
        // The exponent is taken only when a digit follows, otherwise j stays before the letter.
        // "2e3" is one token, while "2e" gives the number 2 and the name e, which then fails for
        // want of an operator.
        if (j < n && (text_[j] == 'e' || text_[j] == 'E')) {
            size_t k = j + 1;
            if (k < n && (text_[k] == '+' || text_[k] == '-')) ++k;
            if (k < n && IsDigit(text_[k])) {
                while (k < n && IsDigit(text_[k])) ++k;
                j = k;
            }
        }
        tok_ = {TTok::Number, i, j};
    }

    std::string_view TokenText() const { return text_.substr(tok_.begin, tok_.end - tok_.begin); }

    // ---- the grammar ----
    void Formula() {
        // Brackets and arguments come back through here. The outermost formula uses one level,
        // each bracket one more and each function call two (its own and its argument's), so 199
        // nested brackets fit the limit of 200, but only 99 nested calls.
        TNest nest(*this);
        And();
        while (tok_.kind == TTok::Name && SameName(TokenText(), "or")) {
            Advance();
            const int32_t jump = Here();
            Emit(kOrJump);
            // The right side is compiled for the path where the left value was popped; it pushes
            // its own, so both paths meet at the same height.
            Pop();
            And();
            Emit(kBool);
            // Patched after kBool, so a jump skips the conversion too: kOrJump has already made
            // the value 1. In "a or b or c" a true a lands on the second kOrJump, which jumps on.
            Patch(jump);
        }
    }

    void And() {
        Not();
        while (tok_.kind == TTok::Name && SameName(TokenText(), "and")) {
            Advance();
            const int32_t jump = Here();
            // A left value of 0 stays on the stack as the result and needs no conversion; only the
            // right side passes through kBool.
            Emit(kAndJump);
            Pop();
            Not();
            Emit(kBool);
            Patch(jump);
        }
    }

    // Sits above the comparisons, so "not x > 0" negates the whole comparison, and "1 + not x" is
    // refused because Sum looks for an operand there.
    void Not() {
        if (tok_.kind == TTok::Name && SameName(TokenText(), "not")) {
            TNest nest(*this);
            Advance();
            Not();
            Emit(kNot);
            return;
        }
        Comparison();
    }

    // A chain compares the earlier 1 or 0 with the next value: "1 < x < 3" at x = 5 gives 1 < 5 =
    // 1, then 1 < 3 = 1, so it is true.
    void Comparison() {
        Sum();
        for (;;) {
            uint8_t op = 0;
            switch (tok_.kind) {
            case TTok::Lt: op = kLt; break;
            case TTok::Le: op = kLe; break;
            case TTok::Gt: op = kGt; break;
            case TTok::Ge: op = kGe; break;
            case TTok::Eq: op = kEq; break;
            case TTok::Ne: op = kNe; break;
            default: return;
            }
            Advance();
            Sum();
            Emit(op);
            Pop();
        }
    }

    void Sum() {
        Product();
        while (tok_.kind == TTok::Plus || tok_.kind == TTok::Minus) {
            // Taken before Advance, which replaces tok_; the step itself is emitted only after the
            // right operand's steps.
            const uint8_t op = tok_.kind == TTok::Plus ? kAdd : kSub;
            Advance();
            Product();
            Emit(op);
            Pop();
        }
    }

    void Product() {
        Unary();
        while (tok_.kind == TTok::Star || tok_.kind == TTok::Slash) {
            const uint8_t op = tok_.kind == TTok::Star ? kMul : kDiv;
            Advance();
            Unary();
            Emit(op);
            Pop();
        }
    }

    void Unary() {
        if (tok_.kind == TTok::Minus || tok_.kind == TTok::Plus) {
            TNest nest(*this);
            const bool negate = tok_.kind == TTok::Minus;
            Advance();
            Unary();
            // Emitted after the operand, power included: "-2^2" pushes 2 and 2, raises to 4, then
            // negates to -4. A plus sign emits nothing.
            if (negate) Emit(kNeg);
            return;
        }
        Power();
    }

    void Power() {
        Primary();
        if (tok_.kind == TTok::Caret) {
            TNest nest(*this);
            Advance();
            // The exponent goes back through Unary, which allows a sign and groups to the right:
            // "2^3^2" pushes 2, 3, 2, makes 9 from the last two and then 512.
            Unary();
            Emit(kPow);
            Pop();
        }
    }

    void Primary() {
        switch (tok_.kind) {
        case TTok::Number: {
            Extended v = 0;
            if (!TryStrToFloat(TokenText(), v)) Fail(tok_.begin, kFormulaNumberRange);
            PushConstant(v);
            Advance();
            return;
        }
        case TTok::Pi:
            PushConstant(kPi);
            Advance();
            return;
        case TTok::Open: {
            Advance();
            Formula();
            if (tok_.kind != TTok::Close) Fail(tok_.begin, kFormulaExpectOperatorOrClose);
            Advance();
            return;
        }
        case TTok::Name: return NameOperand();
        // Reached by operators, a closing bracket, a Bad token or the end, so "2*" is reported at
        // the end of the text.
        default: Fail(tok_.begin, kFormulaExpectOperand);
        }
    }

    void NameOperand() {
        const std::string_view name = TokenText();
        // Kept because wrong argument counts are found only after the closing bracket, yet are
        // reported at the function's name. The name view also stays valid, as it points into the
        // text and not into tok_.
        const size_t at = tok_.begin;
        if (SameName(name, "x")) {
            Emit(kPushX);
            Push();
            Advance();
            return;
        }
        if (SameName(name, "pi")) {
            PushConstant(kPi);
            Advance();
            return;
        }
        if (SameName(name, "e")) {
            PushConstant(kE);
            Advance();
            return;
        }
        // These words would otherwise fall through to the table and be reported as unknown names.
        if (SameName(name, "and") || SameName(name, "or") || SameName(name, "not")) Fail(at, kFormulaExpectOperand);
        const TFunction* f = nullptr;
        for (const auto& g : kFunctions)
            if (SameName(name, g.name)) f = &g;
        if (!f) Fail(at, std::string(kFormulaUnknownName) + "\"" + std::string(name) + "\".");
        Advance();
        if (tok_.kind != TTok::Open) Fail(tok_.begin, std::string(kFormulaExpectOpenAfter) + std::string(name) + ".");
        TNest nest(*this);
        Advance();
        // Handled apart because its jumps must be emitted between the arguments, not after them.
        if (f->kind == TKind::If) return IfArguments(name, at);
        int count = 0;
        for (;;) {
            // At least one argument is needed: "max()" fails here, as Primary finds ")" where an
            // operand should be.
            Formula();
            ++count;
            if (tok_.kind == TTok::Close) break;
            if (tok_.kind != TTok::Sep) Fail(tok_.begin, kFormulaExpectOperatorOrNext);
            Advance();
        }
        Advance();
        switch (f->kind) {
        case TKind::Fn1:
            if (count != 1) Fail(at, ArgumentsText(name, kFormulaArgumentsOne));
            Emit(kFn1, 0, f->fn);
            return;
        case TKind::Fn2:
            if (count != 2) Fail(at, ArgumentsText(name, kFormulaArgumentsTwo));
            Emit(kFn2, 0, f->fn);
            Pop();
            return;
        case TKind::Min:
        case TKind::Max:
            if (count < 2) Fail(at, ArgumentsText(name, kFormulaArgumentsTwoOrMore));
            Emit(f->kind == TKind::Min ? kMin : kMax, count);
            // The arguments become one value: for max(1; x; 3) the height falls by 2.
            Pop(static_cast<size_t>(count - 1));
            return;
        case TKind::If: return;
        }
    }

    static std::string ArgumentsText(std::string_view name, const char* tail) {
        return std::string(kFormulaArgumentsHead) + std::string(name) + tail;
    }

    // if(condition; a; b): the condition, a jump over a when it is 0, a, a jump over b, b.
    void IfArguments(std::string_view name, size_t at) {
        // After the last argument a closing bracket must follow, after the others a separator. The
        // opposite of the two means too few or too many arguments and is reported at the name; any
        // other token is reported where it stands.
        auto separator = [&](bool last) {
            if (tok_.kind == (last ? TTok::Close : TTok::Sep)) {
                Advance();
                return;
            }
            if (tok_.kind == TTok::Sep || tok_.kind == TTok::Close) Fail(at, ArgumentsText(name, kFormulaArgumentsThree));
            Fail(tok_.begin, kFormulaExpectOperatorOrNext);
        };
        Formula();
        separator(false);
        // Trace of if(x; 1; 2): 0 push x, 1 jump if false to 4, 2 push 1, 3 jump to 5, 4 push 2,
        // and 5 is the end.
        const int32_t toElse = Here();
        Emit(kJumpIfFalse);
        Pop();
        Formula();
        separator(false);
        const int32_t toEnd = Here();
        Emit(kJump);
        // Only one branch runs, so the height goes back to what it was before a; without this, b
        // would be counted on top of a and the result as two values.
        Pop();
        // Must come after the kJump step is emitted, so that a false condition lands behind it, on
        // the first step of b.
        Patch(toElse);
        Formula();
        separator(true);
        Patch(toEnd);
    }
};

// The 1-based character position of a byte offset: UTF-8 continuation bytes do not count.
size_t CharacterPosition(std::string_view text, size_t offset) {
    // With "π+" and offset 2 the result is 2: the first byte of π counts, its second does not.
    size_t position = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++position;
    return position;
}

bool Finite(Extended v) { return std::isfinite(v); }

// x is passed by value, so r may be the very stack slot x came from. The formula's own functions
// give a finite result for a finite x; only the calculator's results are checked.
bool Function1(uint8_t fn, Extended x, Extended& r) {
    switch (fn) {
    case kFnAbs: r = std::fabs(x); return true;
    case kFnSign: r = x > 0 ? 1 : (x < 0 ? -1 : 0); return true;
    case kFnFloor: r = std::floor(x); return true;
    // Keeps the sign: for -1.25 it is -1.25 - (-1) = -0.25.
    case kFnFrac: r = x - std::trunc(x); return true;  // exact
    case kFnStep: r = x >= 0 ? 1 : 0; return true;
    default: return CalcFunctionValue(fn, x, 0, r) && Finite(r);
    }
}

bool Function2(uint8_t fn, Extended a, Extended b, Extended& r) {
    if (fn == kFnPower) return CalcPower(a, b, r) && Finite(r);
    // mod: the remainder of fmod is exact; moved into [0, b) (or (b, 0]) by one addition.
    r = std::fmod(a, b);  // NaN for b = 0
    if (!Finite(r)) return false;
    // mod(-7; 3): fmod gives -1, the signs differ, and adding 3 gives 2; mod(7; -3) goes from 1 to
    // -2. The test for 0 keeps mod(6; -3) at 0, which would otherwise become -3.
    if (r != 0 && ((r < 0) != (b < 0))) r += b;
    return true;
}

}  // namespace

bool TFormula::Compile(std::string_view text, std::string& message, size_t* position) {
    if (position) *position = 0;
    size_t blank = 0;
    // Skips the same four characters as the scanner. This test precedes the length test, so a very
    // long blank text is reported as empty.
    while (blank < text.size() && (text[blank] == ' ' || text[blank] == '\t' || text[blank] == '\r' || text[blank] == '\n'))
        ++blank;
    if (blank == text.size()) {
        message = std::string(kFormulaErrorHead) + kFormulaEmpty;
        return false;
    }
    if (text.size() > kFormulaMaxLength) {
        message = std::string(kFormulaErrorHead) + kFormulaTooLongHead + std::to_string(kFormulaMaxLength) +
                  kFormulaTooLongTail;
        return false;
    }
    // The parser fills local vectors, so a fault halfway leaves the present formula untouched.
    std::vector<TFormulaStep> program;
    std::vector<Extended> constants;
    size_t stack = 0;
    try {
        TParser parser(text, program, constants);
        stack = parser.Parse();
    } catch (const TSyntaxError& e) {
        const size_t p = CharacterPosition(text, e.offset);
        if (position) *position = p;
        message = std::string(kFormulaErrorHead) + kFormulaPositionPrefix + std::to_string(p) + ": " + e.reason;
        return false;
    }
    // The assignment may allocate and throw, so it comes before the moves, which do not; a failure
    // here still leaves the old formula whole.
    text_.assign(text);
    program_ = std::move(program);
    constants_ = std::move(constants);
    stackSize_ = stack;
    return true;
}

// Allocates a stack on each call; for many points Evaluate with a reused stack avoids that. An
// empty formula has a stack of size 0, which Evaluate does not touch.
bool TFormula::Value(Extended x, Extended& y) const {
    std::vector<Extended> stack(stackSize_);
    return Evaluate(x, y, stack.data());
}

// The stack needs StackSize() values and is not checked for bounds; the heights counted by the
// parser guarantee the fit. The formula is only read, so threads may share it if each brings its
// own stack.
bool TFormula::Evaluate(Extended x, Extended& y, Extended* stack) const {
    y = 0;
    // Without steps nothing would be pushed, and the final sp[-1] would read before the stack.
    if (program_.empty()) return false;
    Extended* sp = stack;  // the next free place
    const TFormulaStep* const steps = program_.data();
    const Extended* const consts = constants_.data();
    const size_t count = program_.size();
    // Every value an operation makes is checked; a jump skips what and/or/if do not need.
#define DTF_CHECK_TOP() \
    if (!Finite(sp[-1])) return false
    for (size_t pc = 0; pc < count; ++pc) {
        const TFormulaStep s = steps[pc];
        switch (s.Op) {
        case kPushConst: *sp++ = consts[s.Arg]; break;
        case kPushX: *sp++ = x; break;
        // Changing the sign cannot make a finite value infinite or NaN, so no check is needed.
        case kNeg: sp[-1] = -sp[-1]; break;
        // After --sp the right operand is sp[0], just above the new top but still readable, and
        // the left one at sp[-1] is overwritten by the result. The other two-operand steps work
        // the same way.
        case kAdd: --sp; sp[-1] += sp[0]; DTF_CHECK_TOP(); break;
        case kSub: --sp; sp[-1] -= sp[0]; DTF_CHECK_TOP(); break;
        case kMul: --sp; sp[-1] *= sp[0]; DTF_CHECK_TOP(); break;
        case kDiv: --sp; sp[-1] /= sp[0]; DTF_CHECK_TOP(); break;
        case kPow:
            --sp;
            if (!CalcPower(sp[-1], sp[0], sp[-1]) || !Finite(sp[-1])) return false;
            break;
        case kFn1:
            if (!Function1(s.Fn, sp[-1], sp[-1])) return false;
            break;
        case kFn2:
            --sp;
            if (!Function2(s.Fn, sp[-1], sp[0], sp[-1])) return false;
            break;
        case kMin:
        case kMax: {
            const auto n = static_cast<size_t>(s.Arg);
            // The n arguments lie in order just below sp; the parser ensures n >= 2. The result
            // replaces the first one and the rest are dropped.
            Extended* first = sp - n;
            Extended r = first[0];
            for (size_t k = 1; k < n; ++k) r = s.Op == kMin ? (first[k] < r ? first[k] : r) : (first[k] > r ? first[k] : r);
            sp = first + 1;
            first[0] = r;
            break;
        }
        case kLt: --sp; sp[-1] = sp[-1] < sp[0] ? 1 : 0; break;
        case kLe: --sp; sp[-1] = sp[-1] <= sp[0] ? 1 : 0; break;
        case kGt: --sp; sp[-1] = sp[-1] > sp[0] ? 1 : 0; break;
        case kGe: --sp; sp[-1] = sp[-1] >= sp[0] ? 1 : 0; break;
        case kEq: --sp; sp[-1] = sp[-1] == sp[0] ? 1 : 0; break;
        case kNe: --sp; sp[-1] = sp[-1] != sp[0] ? 1 : 0; break;
        case kNot: sp[-1] = sp[-1] == 0 ? 1 : 0; break;
        case kBool: sp[-1] = sp[-1] != 0 ? 1 : 0; break;
        case kJumpIfFalse:
            // One less than the target because the loop adds 1: target 4 sets pc to 3. The
            // parser's jumps all go forward, so the loop always ends.
            if (*--sp == 0) pc = static_cast<size_t>(s.Arg) - 1;
            break;
        case kJump: pc = static_cast<size_t>(s.Arg) - 1; break;
        case kAndJump:
            if (sp[-1] == 0)
                pc = static_cast<size_t>(s.Arg) - 1;
            else
                --sp;
            break;
        case kOrJump:
            if (sp[-1] != 0) {
                // The value becomes the result of the whole "or", so 5 or x gives 1, not 5.
                sp[-1] = 1;
                pc = static_cast<size_t>(s.Arg) - 1;
            } else {
                --sp;
            }
            break;
        default: return false;
        }
    }
#undef DTF_CHECK_TOP
    // Catches a value that no checked operation has seen, such as an infinite x in the formula
    // "x".
    if (!Finite(sp[-1])) return false;
    y = sp[-1] + 0.0L;  // -0 becomes 0: the table shows no "-0"
    return true;
}

std::string FormulaFaultMessage(Extended x) { return std::string(kFormulaFaultHead) + kFormulaFaultAt + FloatToStr(x); }

TFormulaTabulation TabulateFormula(const TFormula& f, int32_t N, Extended Xb, Extended Xe, Extended* y,
                                   IProgress* progress, size_t& firstFault, int stage) {
    // Each index is written by one thread only, so y needs no lock; it must have room for N
    // values. After a fault or a cancel it may be partly filled.
    return TabulateFormulaTo(
        f, N, Xb, Xe, [y](size_t i, Extended, Extended v) { y[i] = v; }, progress, firstFault, stage);
}
