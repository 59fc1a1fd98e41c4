#!/usr/bin/env python3
# Writes cmake/hot_text.ld, the linker script that places together the program's functions a
# day at the terminal runs (with their read-only data), from a link map of the program and
# callgrind's records of such days. The kernel maps a program's code 64 KiB around each page
# it faults in, so code that a day runs scattered over the whole text keeps all of it
# resident; placed together it keeps a third. A function not named here (new, renamed) is
# placed as before, among the rest: a stale list costs memory, never correctness.
#
#   build/quillstock relinked without cmake/hot_text.ld and with -Wl,-Map=quillstock.map (its
#   own link command; valgrind takes code in a section of another name for no file's);
#   days run with the program under
#     valgrind --tool=callgrind --dump-instr=yes --callgrind-out-file=DIR/day.%p
#   (the memory bench's days, with and without pdf:DIR, through a wrapper script), then
#   tools/hot_text.py quillstock.map DIR/day.* > cmake/hot_text.ld
import bisect
import re
import sys



def text_sections(map_path):
    """(address, size, name) of each input section of the output sections .text and (in a
    program linked with the list) .text.hot_day."""
    sections, in_text, pending = [], False, None
    for line in open(map_path, encoding="utf-8", errors="replace"):
        line = line.rstrip("\n")
        if re.match(r"^\.text(\.hot_day)?(\s|$)", line):
            in_text = True
            continue
        elif in_text and re.match(r"^\.\S", line):
            in_text = False
        if not in_text:
            continue
        m = re.match(r"^ (\.text\S*)\s+0x([0-9a-f]+)\s+0x([0-9a-f]+)\s", line)
        if m:
            sections.append((int(m.group(2), 16), int(m.group(3), 16), m.group(1)))
            pending = None
            continue
        m = re.match(r"^ (\.text\S*)$", line)  # a long name: its address on the next line
        if m:
            pending = m.group(1)
            continue
        m = re.match(r"^\s+0x([0-9a-f]+)\s+0x([0-9a-f]+)\s", line)
        if m and pending:
            sections.append((int(m.group(1), 16), int(m.group(2), 16), pending))
        pending = None
    return sorted(sections)


def run_addresses(callgrind_path, program):
    """Every instruction address of the program (a file whose name begins with `program`, as
    the wrapper's quillstock.real does) that a callgrind record saw run."""
    seen, names, current, last = set(), {}, "", 0
    for line in open(callgrind_path, encoding="utf-8", errors="replace"):
        line = line.rstrip("\n")
        m = re.match(r"^c?ob=\((\d+)\)\s*(.*)", line)
        if m:
            if m.group(2):
                names[m.group(1)] = m.group(2)
            if line.startswith("ob="):
                current = names.get(m.group(1), "")
            continue
        if not line or not (line[0] in "+-*" or line.startswith("0x")):
            continue
        token = line.split()[0]
        if token == "*":
            pass
        elif token[0] == "+":
            last += int(token[1:], 0)
        elif token[0] == "-":
            last -= int(token[1:], 0)
        else:
            last = int(token, 0)
        if re.search(r"/%s[^/]*$" % program, current) and ".so" not in current:
            seen.add(last)
    return seen


def main():
    if len(sys.argv) < 3:
        sys.exit("usage: hot_text.py PROGRAM.map CALLGRIND_OUT...")
    sections = text_sections(sys.argv[1])
    starts = [s[0] for s in sections]
    run = set()
    for path in sys.argv[2:]:
        run |= run_addresses(path, "quillstock")
    names = []
    for address in sorted(run):
        i = bisect.bisect_right(starts, address) - 1
        if i < 0 or not sections[i][0] <= address < sections[i][0] + sections[i][1]:
            continue
        name = sections[i][2]
        # A plain .text (an object built without a section for each function) cannot be named.
        if name == ".text" or name in names:
            continue
        names.append(name)
    print("/* Made by tools/hot_text.py: the functions a day at the terminal runs, placed")
    print("   together before the rest of the program's code, and their read-only data. */")
    print("SECTIONS\n{\n  .text.hot_day :\n  {")
    for name in names:
        print("    *(%s)" % name)
    print("  }\n}\nINSERT BEFORE .text;\nSECTIONS\n{\n  .rodata.hot_day :\n  {")
    for name in names:
        print("    *(.rodata%s .rodata%s.*)" % (name[5:], name[5:]))
    print("  }\n}\nINSERT BEFORE .rodata;")


if __name__ == "__main__":
    main()
