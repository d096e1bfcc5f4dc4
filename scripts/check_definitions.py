#!/usr/bin/env python3
"""One definition per name: refuses two classes, structs, unions or enums of one name
defined at namespace scope anywhere in the sources.

Two such definitions in one program break the one-definition rule: the linker
keeps either one, silently. Types inside an anonymous namespace are the file's
own and may repeat; nested types belong to their class.

Usage: check_definitions.py [SRC_DIR]   (default: src next to this script)
Prints each duplicate with every file and line that defines it; exit 1 if any.
"""
import os
import re
import sys

# What may stand between the class key and the name: attributes, alignments,
# the compilers' own attributes.
ATTRIBUTE = (r'(?:\[\[(?:[^\]]|\](?!\]))*\]\]'
             r'|alignas\s*\((?:[^()]|\((?:[^()]|\([^()]*\))*\))*\)'
             r'|__attribute__\s*\(\((?:[^()]|\([^()]*\))*\)\)'
             r'|__declspec\s*\((?:[^()]|\([^()]*\))*\))')
# A definition of a class, struct, union or enum: its name (the last part of a
# qualified one) before a base clause and the opening brace.
DEFINITION = re.compile(r'\b(?:class|struct|union|enum(?:\s+(?:class|struct))?)\b(?:\s*' + ATTRIBUTE + r')*\s*'
                        r'(?:[A-Za-z_]\w*\s*::\s*)*([A-Za-z_]\w*)(?:\s+final)?\s*(?::(?!:)[^;{]*)?\{')
NAMESPACE = re.compile(r'\bnamespace\s*([A-Za-z_][\w:]*)?\s*\{')


def digit_separator(text, i):
    """Whether the quote at i separates the digits of a number (1'000, 0xFF'FF), not a character literal (u8'a')."""
    k = i
    while k > 0 and (text[k - 1].isalnum() or text[k - 1] in "'_"):
        k -= 1
    return k < i and text[k].isdigit() and i + 1 < len(text) and text[i + 1].isalnum()


def strip(text):
    """Removes comments, string and character literals, keeping line breaks."""
    out, i, n = [], 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith('//', i):
            j = text.find('\n', i)
            i = n if j < 0 else j
        elif text.startswith('/*', i):
            j = text.find('*/', i + 2)
            j = n if j < 0 else j + 2
            out.append('\n' * text.count('\n', i, j))
            i = j
        elif c == 'R' and text.startswith('R"', i):
            m = re.match(r'R"([^(\s]*)\(', text[i:])
            end = text.find(')' + m.group(1) + '"', i) if m else -1
            j = n if end < 0 else end + len(m.group(1)) + 2
            out.append('""' + '\n' * text.count('\n', i, j))
            i = j
        elif c == "'" and digit_separator(text, i):
            out.append(c)
            i += 1
        elif c in '"\'':
            j = i + 1
            while j < n and text[j] != c and text[j] != '\n':
                j += 2 if text[j] == '\\' else 1
            out.append(c + c)
            i = j + 1
        else:
            out.append(c)
            i += 1
    return ''.join(out)


def definitions(path):
    """Yields (name, line) of each type defined at namespace scope outside an anonymous namespace."""
    text = strip(open(path, encoding='utf-8', errors='replace').read())
    text = re.sub(r'^[ \t]*#.*$', '', text, flags=re.M)  # preprocessor lines
    # Scope stack: 'ns' a named namespace, 'anon' an anonymous one, 'block' anything else.
    stack = []
    start = 0  # where the head of the next brace begins: after the last ; { or }
    for m in re.finditer(r'[;{}]', text):
        if m.group() == '{':
            head = text[start:m.end()]
            if re.match(r'\s*(?:inline\s+)?namespace\b', head):
                stack.append('ns' if NAMESPACE.search(head).group(1) else 'anon')
            elif re.match(r'\s*extern\s*""\s*\{', head):
                stack.append('ns')  # extern "C" { ... }: still the namespace's scope
            else:
                d = DEFINITION.search(head)
                if d and all(s == 'ns' for s in stack) and not re.search(r'\b(?:typedef|using)\b', head[:d.start()]):
                    yield d.group(1), text.count('\n', 0, start + d.start()) + 1
                stack.append('block')
        elif m.group() == '}' and stack:
            stack.pop()
        start = m.end()


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'src')
    seen = {}
    for folder, folders, files in os.walk(root):
        folders.sort()
        for name in sorted(files):
            if name.endswith(('.h', '.cpp')):
                path = os.path.join(folder, name)
                for type_name, line in definitions(path):
                    seen.setdefault(type_name, []).append('%s:%d' % (os.path.relpath(path, root), line))
    duplicates = {k: v for k, v in seen.items() if len(v) > 1}
    for type_name in sorted(duplicates):
        print('%s is defined %d times: %s' % (type_name, len(duplicates[type_name]), ', '.join(duplicates[type_name])))
    return 1 if duplicates else 0


if __name__ == '__main__':
    sys.exit(main())
