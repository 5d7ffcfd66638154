#!/usr/bin/env python3
"""Instructions per 512-sample block inside each plug-in's `process`, from callgrind.

This machine may offer no hardware instruction counter; callgrind's counts do not depend on the
machine's load either. Runs plugin_layer_vs_juce_bench once per case under callgrind, collecting
only inside the benchmark function, and divides each plug-in's inclusive `process` cost by its
calls. Usage: callgrind_counts.py <benchmark executable> [case ...] (cases default to 0 11 64).
The case "load" counts instead the instructions of making a first and a further instance
(createInstanceFromDescription and prepareToPlay) of each plug-in, in the benchmark's load-timing
children (processes of their own, so that the first instance is the first).
"""
import os
import re
import subprocess
import sys
import tempfile

FUNCTIONS = {
    "ours": "WrapperLib::BaseController::process(Steinberg::Vst::ProcessData&)",
    "juce": "juce::JuceVST3Component::process(Steinberg::Vst::ProcessData&)",
}
# Each plug-in's processor: the silent one behind ours, the bench-only JUCE processor behind JUCE's.
PROCESSORS = {"ours": "VexoSynth::", "juce": "BenchJuceWrapper::"}
CALLEE = re.compile(r"^\s*([\d,]+)\s+\([^)]*\)\s+>\s+(.*)")
CALLER = re.compile(r"^\s*([\d,]+)\s+\([^)]*\)\s+<\s+(.*)\((\d+)x\)")


def inclusive_per_call(annotated, function):
    """Sum over the callers of `function` (not its thunk) of cost and calls."""
    cost = calls = 0
    lines = annotated.splitlines()
    for i, line in enumerate(lines):
        if "*" not in line or function not in line or "thunk" in line:
            continue
        j = i - 1
        while j >= 0 and "<" in lines[j]:
            match = CALLER.match(lines[j])
            if match:
                cost += int(match.group(1).replace(",", ""))
                calls += int(match.group(3))
            j -= 1
    return cost, calls


def processor_cost(annotated, prefix):
    """Inclusive cost of the calls into the processor from outside it: its share of `process`."""
    cost = 0
    inside = False
    for line in annotated.splitlines():
        if " *  " in line:
            inside = prefix in line.split(":", 1)[-1].split("(", 1)[0]
            continue
        match = CALLEE.match(line)
        if match and not inside and prefix in match.group(2).split(":", 1)[-1].split("(", 1)[0]:
            cost += int(match.group(1).replace(",", ""))
    return cost


def measure(bench, case, folder):
    out = os.path.join(folder, "callgrind.%s.out" % case)
    subprocess.run(["valgrind", "--tool=callgrind", "--collect-atstart=no",
                    "--toggle-collect=*PluginLayerVsJuceWrapper*", "--callgrind-out-file=" + out,
                    bench, "--benchmark_filter=automated/%s/" % case, "--benchmark_min_time=0.05"],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    calling = subprocess.run(["callgrind_annotate", "--tree=calling", "--inclusive=yes",
                              "--threshold=100", out],
                             check=True, capture_output=True, text=True, errors="replace").stdout
    annotated = subprocess.run(["callgrind_annotate", "--tree=caller", "--inclusive=yes",
                                "--threshold=100", out],
                               check=True, capture_output=True, text=True, errors="replace").stdout
    totals = {who: inclusive_per_call(annotated, name) for who, name in FUNCTIONS.items()}
    processors = {who: processor_cost(calling, prefix) for who, prefix in PROCESSORS.items()}
    return totals, processors


def load_counts(bench, folder):
    """Mean instructions per phase and plug-in over the load-timing children's dumps."""
    pattern = os.path.join(folder, "load.%p")
    subprocess.run(["valgrind", "--tool=callgrind", "--trace-children=yes",
                    "--callgrind-out-file=" + pattern, bench, "--benchmark_filter=^$"],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    sums = {}
    for name in os.listdir(folder):
        if not name.startswith("load."):
            continue
        who = phase = None
        total = 0
        with open(os.path.join(folder, name), errors="replace") as dump:
            for line in dump:
                if line.startswith("cmd:"):
                    if "--load-timing=" not in line:
                        break
                    who = "juce" if "Bench Juce Wrapper" in line else "ours"
                elif line.startswith("desc: Trigger: Client Request: "):
                    phase = line.split(": ")[-1].strip()
                elif line.startswith("totals:") or line.startswith("summary:"):
                    total = int(line.split()[1])
        if who and phase:
            entry = sums.setdefault((who, phase), [0, 0])
            entry[0] += total
            entry[1] += 1
    return {key: cost / count for key, (cost, count) in sums.items()}


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    bench = sys.argv[1]
    cases = sys.argv[2:] or ["0", "11", "64"]
    if cases == ["load"]:
        with tempfile.TemporaryDirectory() as folder:
            counts = load_counts(bench, folder)
        print("instructions to make an instance (createInstanceFromDescription + prepareToPlay)")
        print("%-12s %14s %14s %7s" % ("instance", "ours", "juce", "ratio"))
        for phase, label in (("load-first", "first"), ("load-second", "further")):
            ours = counts.get(("ours", phase), float("nan"))
            juce = counts.get(("juce", phase), float("nan"))
            print("%-12s %14.0f %14.0f %7.3f" % (label, ours, juce, ours / juce))
        print("further / first, ours: %.3f" % (counts.get(("ours", "load-second"), float("nan")) /
                                                counts.get(("ours", "load-first"), float("nan"))))
        return 0
    with tempfile.TemporaryDirectory() as folder:
        print("instructions per 512-sample block inside process (the layer: without the processor's own share)")
        print("%-10s %10s %10s %7s %12s %12s %7s" % ("automated", "ours", "juce", "ratio", "ours_layer",
                                                     "juce_layer", "ratio"))
        for case in cases:
            result, processors = measure(bench, case, folder)
            # Both plug-ins play the same blocks in the benchmark; callgrind also counts calls made
            # while collection is off (the allocation counter's check instance is JUCE's), so
            # our plug-in's count divides both.
            blocks = result["ours"][1]
            per = {who: cost / blocks if blocks else float("nan") for who, (cost, _) in result.items()}
            layer = {who: per[who] - processors[who] / blocks for who in per}
            print("%-10s %10.0f %10.0f %7.3f %12.0f %12.0f %7.3f" % (
                case, per["ours"], per["juce"], per["ours"] / per["juce"], layer["ours"], layer["juce"],
                layer["ours"] / layer["juce"]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
