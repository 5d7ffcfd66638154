#!/usr/bin/env bash
# The compile cost of the slider compositions (run by hand, never by ctest):
#   bash bench/sliders/compile_cost.sh [build folder, default build]
# Each composition unit under jucekelvoralib/src/widgets/sliders/compositions/ is compiled cold
# (ccache off) with the build's own command line, and so are two units generated here: the
# soft knob over an empty kind list (what the headers and the row cost without any
# composition) and the soft knob over 27 toy kinds with four hooks each (what one view costs
# when the kind list is full). For each: wall seconds, object size (text + data, as `size`
# counts them) and the compositions it instantiates. The build folder must be configured
# (its ninja files give the command lines); nothing in it is written.
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/../.." && pwd)
BUILD=$(cd "${1:-$ROOT/build}" && pwd)
UNITS_DIR=jucekelvoralib/src/widgets/sliders/compositions
OBJ_DIR=jucekelvoralib/src/widgets/sliders/CMakeFiles/jucekelvoralib_sliders.dir/compositions
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

# The compiler command of one object, without the launcher (cmake -E env ... ccache), its
# dependency-file options and its output and input.
unit_command() {
    local object=$1
    ninja -C "$BUILD" -t commands "$object" | tail -n 1 |
        sed -e 's|^.*/ccache ||' -e 's| -MD | |' -e 's| -MT [^ ]*| |' -e 's| -MF [^ ]*| |' \
            -e 's| -o [^ ]*| |' -e 's| -c [^ ]*$||'
}

# compile NAME SOURCE COMPOSITIONS COMMAND...: one cold compile, one line of figures.
compile() {
    local name=$1 source=$2 compositions=$3
    shift 3
    local object="$WORK/$name.o" start end
    start=$(date +%s.%N)
    (cd "$BUILD" && CCACHE_DISABLE=1 "$@" -o "$object" -c "$source")
    end=$(date +%s.%N)
    local sizes
    sizes=$(size "$object" | awk 'NR == 2 { print $1 + $2 }')
    printf '%-26s %8.1f s %10d bytes %4d compositions\n' "$name" "$(echo "$end - $start" | bc)" "$sizes" \
        "$compositions"
}

# A generated unit compiles with the soft knob unit's command line.
read -r -a knob_command <<<"$(unit_command "$OBJ_DIR/SoftKnobCompositions.cpp.o")"

# The kinds of the list, counted by the preprocessor: each unit instantiates one composition
# per kind.
printf '#include "jucekelvoralib/src/widgets/sliders/SliderKinds.h"\n#define VEXO_COUNT(...) +1\nkinds = 0 VEXO_SLIDER_KINDS(VEXO_COUNT)\n' \
    >"$WORK/CountKinds.cpp"
kinds=$( (cd "$BUILD" && "${knob_command[@]}" -E -P "$WORK/CountKinds.cpp") | grep '^kinds = ' | tr -cd '+' | wc -c)

cat >"$WORK/EmptyKindList.cpp" <<'EOF'
// The soft knob's row over no kinds: the headers and the row without a composition.
#include "jucekelvoralib/src/widgets/sliders/SliderComposerImpl.h"

namespace JuceKelvoraLib
{
const SSliderViewRow& EmptyKindListRow()
{
    static const SSliderViewRow row = MakeSliderViewRow<SoftKnob>(static_cast<std::tuple<>*>(nullptr));
    return row;
}
} // namespace JuceKelvoraLib
EOF

cat >"$WORK/ToyKinds27.cpp" <<'EOF'
// 27 toy kinds on the soft knob, each with a feature of four hooks (its table entry, its
// attribute step, a paint and a value slot): the cost of one view with a full kind list.
#include "jucekelvoralib/src/widgets/sliders/SliderComposerImpl.h"

#include <string>
#include <utility>

namespace JuceKelvoraLib
{
namespace Toy
{
template <int N>
struct Tag
{
    static const std::string& XmlName()
    {
        static const std::string name = "toy" + std::to_string(N);
        return name;
    }
    static std::vector<std::string> TypeTexts() { return {XmlName()}; }
};

template <int N>
class Feature : public SliderFeature
{
public:
    static void AddAttributesToMap(AttributesMap& map)
    {
        map.DefConstant("toy" + std::to_string(N) + "-amount", AttributeValue(N));
    }
    void SetAttributes(const XmlTools::Node* node, const std::string& name, DeclarativeUI::SShared&,
                       const SParameterAttribute&)
    {
        mAmount = node != nullptr ? static_cast<float>(N + static_cast<int>(name.size())) : 0.0f;
    }
    void PaintFeature(juce::Graphics& graphics)
    {
        graphics.setColour(juce::Colour::fromFloatRGBA(mAmount / 64.0f, 0.5f, 0.5f, 1.0f));
        graphics.fillRect(GetSlider().getLocalBounds().reduced(N % 4));
    }
    void OnParamValueChanged(uint32_t paramId) { mLastId = paramId; }

private:
    float mAmount = 0.0f;
    uint32_t mLastId = 0;
};

template <int N>
using Kind = SliderKind<Tag<N>, Feature<N>>;

template <int... N>
std::tuple<Kind<N>...>* List(std::integer_sequence<int, N...>)
{
    return nullptr;
}
using Kinds27 = std::remove_pointer_t<decltype(List(std::make_integer_sequence<int, 27>()))>;

} // namespace Toy

#define VEXO_TOY(N) template class SliderComposer<SoftKnob, Toy::Tag<N>, Toy::Feature<N>>;
#define VEXO_TOY3(N) VEXO_TOY(N) VEXO_TOY(N + 1) VEXO_TOY(N + 2)
#define VEXO_TOY9(N) VEXO_TOY3(N) VEXO_TOY3(N + 3) VEXO_TOY3(N + 6)
VEXO_TOY9(0)
VEXO_TOY9(9)
VEXO_TOY9(18)
#undef VEXO_TOY9
#undef VEXO_TOY3
#undef VEXO_TOY

const SSliderViewRow& ToyKinds27Row()
{
    static const SSliderViewRow row = MakeSliderViewRow<SoftKnob>(static_cast<Toy::Kinds27*>(nullptr));
    return row;
}
} // namespace JuceKelvoraLib
EOF

printf "%-26s %10s %16s %17s\n" unit time "text + data" ""
for source in "$ROOT/$UNITS_DIR"/*.cpp; do
    unit=$(basename "$source" .cpp)
    read -r -a command <<<"$(unit_command "$OBJ_DIR/$unit.cpp.o")"
    compile "$unit" "$source" "$kinds" "${command[@]}"
done
compile EmptyKindList "$WORK/EmptyKindList.cpp" 0 "${knob_command[@]}"
compile ToyKinds27 "$WORK/ToyKinds27.cpp" 27 "${knob_command[@]}"
