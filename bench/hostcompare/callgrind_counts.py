#!/usr/bin/env python3
"""Instructions per 512-sample block inside each plug-in's `process`, from callgrind.

This machine may offer no hardware instruction counter; callgrind's counts do not depend on the
machine's load either. Runs plugin_layer_vs_juce_bench once per case under callgrind, collecting
only inside the benchmark function, and divides each plug-in's inclusive `process` cost by its
calls. Usage: callgrind_counts.py <benchmark executable> [case ...] (cases default to 0 11 64).
The case "load" counts instead the instructions of making a first and a further instance
(createInstanceFromDescription and prepareToPlay) of each plug-in, in the benchmark's load-timing
children (processes of their own, so that the first instance is the first): on the loading thread,
with the part inside the plug-in's binary, and the other threads of those processes apart.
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


# Each plug-in's binary, whose inclusive cost called from the host is the plug-in's own share.
BINARIES = {"ours": "Vexo V.so", "juce": "Bench Juce Wrapper.so"}
LOAD_PHASES = (("load-first", "first"), ("load-second", "further"))
CALL = re.compile(r"^\s*([\d,]+)\s+\([^)]*\)\s+>\s+.*\[([^\]]*)\]\s*$")
CURRENT = re.compile(r"^\s*[\d,]+\s+\([^)]*\)\s+\*\s+.*\[([^\]]*)\]\s*$")


def binary_share(dump, binary, host):
    """Inclusive cost of the calls into `binary` made by the host's own code (the executable
    `host`; calls back into the plug-in from the libraries it uses are inside already)."""
    # From the root: run inside the source tree, callgrind_annotate shortens the names of the
    # files below it and leaves the object off some call lines, which then count for nobody.
    calling = subprocess.run(["callgrind_annotate", "--tree=calling", "--inclusive=yes", "--threshold=100", dump],
                             check=True, capture_output=True, text=True, errors="replace", cwd="/").stdout
    cost = 0
    outside = False
    for line in calling.splitlines():
        current = CURRENT.match(line)
        if current:
            outside = current.group(1).endswith(host)
            continue
        call = CALL.match(line)
        if call and outside and call.group(2).endswith(binary):
            cost += int(call.group(1).replace(",", ""))
    return cost


def describe_dump(path):
    """(who, phase, thread, total) of one dump of a load-timing child; who is None for others."""
    who = phase = None
    total = 0
    with open(path, errors="replace") as dump:
        for line in dump:
            if line.startswith("cmd:"):
                if "--load-timing=" not in line:
                    return None, None, None, 0
                who = "juce" if BINARIES["juce"][:-3] in line else "ours"
            elif line.startswith("desc: Trigger: Client Request: "):
                phase = line.split(": ")[-1].strip()
            elif line.startswith("totals:"):
                total = int(line.split()[1])
    thread = path.rsplit("-", 1)[-1] if "-" in os.path.basename(path) else None
    return who, phase, thread, total


def load_counts(bench, folder):
    """Mean instructions per phase and plug-in over the load-timing children's dumps.

    Threads are counted apart: the loading thread (the one the host waits on) per phase, with
    the plug-in binary's own share of it; the children's other threads (our preset library's
    update, JUCE's plug-in message thread) per process, whenever they ran.
    """
    pattern = os.path.join(folder, "load.%p")
    run = subprocess.run(["valgrind", "--tool=callgrind", "--trace-children=yes", "--separate-threads=yes",
                          "--callgrind-out-file=" + pattern, bench, "--benchmark_filter=^$"],
                         check=True, capture_output=True, text=True, errors="replace")
    sums = {}
    for name in sorted(os.listdir(folder)):
        path = os.path.join(folder, name)
        who, phase, thread, total = describe_dump(path)
        if who is None:
            continue
        if phase:
            entry = sums.setdefault((who, phase), [0, 0, 0])
            entry[0] += total
            entry[1] += binary_share(path, BINARIES[who], os.path.basename(bench))
            entry[2] += 1
        elif thread is not None and thread != "01":
            # The end-of-process dump of another thread: its whole life.
            entry = sums.setdefault((who, "other-threads"), [0, 0, 0])
            entry[0] += total
        elif thread == "01":
            sums.setdefault((who, "processes"), [0, 0, 0])[2] += 1
    counts = {}
    for (who, phase), (total, share, n) in sums.items():
        if phase == "other-threads":
            processes = sums.get((who, "processes"), [0, 0, 0])[2]
            counts[(who, phase)] = (total / processes, float("nan")) if processes else (float("nan"),) * 2
        elif phase != "processes":
            counts[(who, phase)] = (total / n, share / n)
    missing = [(who, phase) for who in BINARIES for phase, _ in LOAD_PHASES if (who, phase) not in counts]
    return counts, missing, run.stdout + run.stderr


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    bench = sys.argv[1]
    cases = sys.argv[2:] or ["0", "11", "64"]
    if cases == ["load"]:
        with tempfile.TemporaryDirectory() as folder:
            counts, missing, output = load_counts(bench, folder)
        if missing:
            # A phase without a dump: its instance did not load under callgrind (the benchmark's
            # own lines say why); a figure would be made up.
            print("no instruction count for %s; the benchmark said:" % ", ".join("%s %s" % m for m in missing))
            print("\n".join(line for line in output.splitlines() if "load" in line or "error" in line.lower()))
            return 1
        nan = (float("nan"), float("nan"))
        print("instructions to make an instance (createInstanceFromDescription + prepareToPlay) on the loading thread;")
        print("in_plugin: the part spent inside the plug-in's binary (the rest is JUCE's host)")
        print("%-10s %12s %12s %7s %12s %12s %7s" % ("instance", "ours", "juce", "ratio", "ours_plugin", "juce_plugin",
                                                  "ratio"))
        for phase, label in LOAD_PHASES:
            ours = counts.get(("ours", phase), nan)
            juce = counts.get(("juce", phase), nan)
            print("%-10s %12.0f %12.0f %7.3f %12.0f %12.0f %7.3f" % (label, ours[0], juce[0], ours[0] / juce[0],
                                                                     ours[1], juce[1], ours[1] / juce[1]))
        first = counts[("ours", "load-first")]
        further = counts[("ours", "load-second")]
        print("further / first, ours: %.3f (in the plug-in: %.3f)" % (further[0] / first[0], further[1] / first[1]))
        print("other threads per process (all its instances): ours %.0f, juce %.0f" % (
            counts.get(("ours", "other-threads"), nan)[0], counts.get(("juce", "other-threads"), nan)[0]))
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
