#include "basictools/Expression.h"

#include "basictools/Exception.h"

#include <cmath>

namespace
{
using Constants = std::map<std::string, double>;

constexpr int kMaxDepth = 256;

double expression(SExpressionState& state, const Constants& constants);

bool AtEnd(const SExpressionState& state)
{
    return state.mPosition >= state.mText.size();
}

// The end marker at the end of the text. Callers test AtEnd before they act on a
// character, so a marker that is also an operator cannot run past the text.
char Peek(const SExpressionState& state)
{
    return AtEnd(state) ? state.mEnd : state.mText[state.mPosition];
}

bool IsDigitAt(const SExpressionState& state)
{
    return !AtEnd(state) && state.mText[state.mPosition] >= '0' &&
           state.mText[state.mPosition] <= '9';
}

double number(SExpressionState& state)
{
    double value = 0.0;
    while (IsDigitAt(state))
        value = value * 10.0 + (state.mText[state.mPosition++] - '0');
    if (!AtEnd(state) && Peek(state) == '.')
    {
        ++state.mPosition;
        double weight = 0.1;
        while (IsDigitAt(state))
        {
            value += (state.mText[state.mPosition++] - '0') * weight;
            weight *= 0.1;
        }
    }
    return value;
}

// The first name in key order that begins the rest of the text. Two names that both begin it
// begin one another, and the shorter sorts first: so it is the shortest such name. The smallest
// name that begins like the rest's first letters is that name when it begins the rest; else no
// name is found before the place where it leaves the rest, so the search goes on from there.
// A layout's expressions name a few of hundreds of constants: a walk over every name for each
// of them was most of a layout's arithmetic.
double constant(SExpressionState& state, const Constants& constants)
{
    const std::string& text = state.mText;
    const size_t start = state.mPosition;
    const size_t rest = text.size() - start;
    std::string prefix;
    for (size_t length = 1; length <= rest;)
    {
        prefix.assign(text, start, length);
        const auto found = constants.lower_bound(prefix);
        if (found == constants.end() || found->first.compare(0, length, prefix) != 0)
            break;
        const std::string& name = found->first;
        size_t common = length;
        while (common < name.size() && common < rest && name[common] == text[start + common])
            ++common;
        if (common == name.size())
        {
            state.mPosition = start + name.size();
            return found->second;
        }
        length = common + 1;
    }
    throw CException("Unknown character in expression " + state.mText, "constant", 82);
}

// Counts one level of recursion for as long as it lives.
class DepthGuard
{
public:
    explicit DepthGuard(SExpressionState& state) : mState(state)
    {
        if (++mState.mDepth > kMaxDepth)
        {
            --mState.mDepth;
            throw CException("Expression nested too deeply " + mState.mText, "factor", 100);
        }
    }
    ~DepthGuard() { --mState.mDepth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

private:
    SExpressionState& mState;
};

double factor(SExpressionState& state, const Constants& constants)
{
    DepthGuard guard(state);
    while (!AtEnd(state) && (Peek(state) == ' ' || Peek(state) == '+'))
        ++state.mPosition;

    if (AtEnd(state))
        throw CException("Unexpected end of expression " + state.mText, "factor", 116);
    const char c = Peek(state);
    if (c == '-')
    {
        ++state.mPosition;
        return -factor(state, constants);
    }
    if (IsDigitAt(state) || c == '.')
        return number(state);
    if (c == '(')
    {
        ++state.mPosition;
        const double value = expression(state, constants);
        if (AtEnd(state) || Peek(state) != ')')
            throw CException("Mismatching parenthesis in expression" + state.mText, "factor", 108);
        ++state.mPosition;
        return value;
    }
    return constant(state, constants);
}

double term(SExpressionState& state, const Constants& constants)
{
    double value = factor(state, constants);
    while (!AtEnd(state))
    {
        switch (Peek(state))
        {
        case '*': ++state.mPosition; value *= factor(state, constants); break;
        case '/': ++state.mPosition; value /= factor(state, constants); break;
        case '%': ++state.mPosition; value = std::fmod(value, factor(state, constants)); break;
        case '\\':
            ++state.mPosition;
            value = std::floor(value / factor(state, constants));
            break;
        case 'M':
        {
            ++state.mPosition;
            const double right = factor(state, constants);
            value = value > right ? value : right;
            break;
        }
        case 'm':
        {
            ++state.mPosition;
            const double right = factor(state, constants);
            value = value < right ? value : right;
            break;
        }
        case ' ': ++state.mPosition; break;
        default: return value;
        }
    }
    return value;
}

double expression(SExpressionState& state, const Constants& constants)
{
    double value = term(state, constants);
    while (!AtEnd(state))
    {
        switch (Peek(state))
        {
        case '+': ++state.mPosition; value += term(state, constants); break;
        case '-': ++state.mPosition; value -= term(state, constants); break;
        case ' ': ++state.mPosition; break;
        default: return value;
        }
    }
    return value;
}
} // namespace

double evaluate(SExpressionState& state, const Constants& constants)
{
    state.mPosition = 0;
    state.mDepth = 0;
    const double value = expression(state, constants);
    if (!AtEnd(state))
        throw CException("Unknown character in expression " + state.mText, "evaluate", 27);
    return value;
}

double evaluate(const std::string& text, const Constants& constants)
{
    SExpressionState state(text);
    return evaluate(state, constants);
}
