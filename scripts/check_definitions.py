#!/usr/bin/env python3
"""One definition per name: refuses two definitions of one qualified name at
namespace scope anywhere in the sources: of a class, struct, union or enum, of
an inline (or constexpr) function or function template with one list of
parameter types, or of an inline variable.

Each of these may be defined in every file that uses it, so two definitions in
one program break the one-definition rule without a word from the linker: it
keeps either one, silently, and a window may show the other header's text.
Names inside an anonymous namespace and static functions and variables are the
file's own and may repeat; nested types and members defined in their class
belong to it; one name in two namespaces, or a function's overloads, are
different names.

Usage: check_definitions.py [DIR ...]   (default: src and tests/support next to this script)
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
# A definition of a class, struct, union or enum: its qualifiers and its name
# before a base clause and the opening brace.
DEFINITION = re.compile(r'\b(?:class|struct|union|enum(?:\s+(?:class|struct))?)\b(?:\s*' + ATTRIBUTE + r')*\s*'
                        r'((?:[A-Za-z_]\w*\s*::\s*)*)([A-Za-z_]\w*)(?:\s+final)?\s*(?::(?!:)[^;{]*)?\{')
ANONYMOUS, BLOCK = None, 0  # scopes that are no named namespace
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
    for m in re.finditer(r'//|/\*|R"|["\']', text):
        if m.start() < i:
            continue  # inside what was just removed
        out.append(text[i:m.start()])
        i, c = m.start(), m.group()
        if c == '//':
            j = text.find('\n', i)
            i = n if j < 0 else j
        elif c == '/*':
            j = text.find('*/', i + 2)
            j = n if j < 0 else j + 2
            out.append('\n' * text.count('\n', i, j))
            i = j
        elif c == 'R"':
            r = re.match(r'R"([^(\s]*)\(', text[i:])
            end = text.find(')' + r.group(1) + '"', i) if r else -1
            j = n if end < 0 else end + len(r.group(1)) + 2
            out.append('""' + '\n' * text.count('\n', i, j))
            i = j
        elif c == "'" and digit_separator(text, i):
            out.append(c)
            i += 1
        else:
            j = i + 1
            while j < n and text[j] != c and text[j] != '\n':
                j += 2 if text[j] == '\\' else 1
            out.append(c + c)
            i = j + 1
    out.append(text[i:])
    return ''.join(out)


KEYWORDS = {'const', 'volatile', 'struct', 'class', 'union', 'enum', 'typename', 'unsigned', 'signed', 'long',
            'short', 'int', 'char', 'bool', 'float', 'double', 'void', 'auto', 'wchar_t', 'char8_t', 'char16_t',
            'char32_t', 'decltype', 'sizeof', 'alignof', 'noexcept', 'requires', 'throw'}
ELABORATE = {'const', 'volatile', 'struct', 'class', 'union', 'enum', 'typename'}


def skip_angles(text, i):
    """The index after the template argument list that opens at text[i] ('<'), or -1."""
    depth, paren = 0, 0
    while i < len(text):
        c = text[i]
        if c == '(':
            paren += 1
        elif c == ')':
            paren -= 1
        elif c == '<' and paren == 0:
            depth += 1
        elif c == '>' and paren == 0 and text[i - 1] != '-':
            depth -= 1
            if depth == 0:
                return i + 1
        i += 1
    return -1


def head_of(text):
    """The declaration without its attributes and template heads, and whether it declares a template."""
    text, templated = re.sub(ATTRIBUTE, ' ', text), False
    while True:
        m = re.match(r'\s*(?:export\s+)?template\s*<', text)
        end = skip_angles(text, m.end() - 1) if m else -1
        if end < 0:
            return text, templated
        templated = templated or bool(text[m.end():end - 1].strip())  # template <> is a function like any other
        text = text[end:]


def top_level(text):
    """Yields (index, character) of the characters outside any parentheses, brackets or template arguments."""
    paren = angle = 0
    for i, c in enumerate(text):
        if c in '([':
            if paren == 0 and angle == 0:
                yield i, c
            paren += 1
        elif c in ')]':
            paren -= 1
        elif c == '<':
            angle += 1
        elif c == '>' and text[i - 1] != '-':
            angle = max(angle - 1, 0)
        elif paren == 0 and angle == 0:
            yield i, c


# A declarator's name: a qualified name (the qualifiers' template arguments
# dropped), or an operator, just before its parameters or initializer.
QUALIFIER = r'(?:[A-Za-z_]\w*\s*(?:<[^;{}()]*>)?\s*::\s*)*'
OPERATOR = r'operator\s*(?:\(\s*\)|\[\s*\]|""\s*\w+|new\b\s*(?:\[\s*\])?|delete\b\s*(?:\[\s*\])?|[^\s\w(]+)'
DECLARATOR = re.compile('(' + QUALIFIER + '(?:' + OPERATOR + r'|~?[A-Za-z_]\w*(?:\s*<[^;{}()]*>)?))\s*$')


def plain(name):
    """A qualified name as one spelling: no blanks, no template arguments on its qualifiers."""
    name = re.sub(r'\s+', '', name)
    parts = name.split('::')
    return '::'.join([re.sub(r'<.*>', '', p) for p in parts[:-1]] + parts[-1:])


def parameter_types(parameters):
    """The types of a parameter list, without the parameters' names and default values."""
    types, depth, piece = [], 0, ''
    for c in parameters + ',':
        if c in '(<[':
            depth += 1
        elif c in ')>]':
            depth -= 1
        if c != ',' or depth != 0:
            piece += c
            continue
        tokens = re.findall(r'[A-Za-z_]\w*|::|\.\.\.|&&|[^\s\w]', re.sub(r'=.*', '', piece, flags=re.S))
        # The last word is the parameter's name when what stands before it
        # still names a type: "const QString& name", "unsigned count", not
        # "const QString" or "unsigned long".
        if (len(tokens) > 1 and re.match(r'[A-Za-z_]', tokens[-1]) and tokens[-1] not in KEYWORDS
                and tokens[-2] != '::' and any(re.match(r'[A-Za-z_]', t) and t not in ELABORATE for t in tokens[:-1])):
            tokens.pop()
        if tokens and tokens != ['void']:
            types.append(re.sub(r' ?(::|<|>|\(|\)|\*|&&|&|,) ?', r'\1', ' '.join(tokens)))
        piece = ''
    return ', '.join(types)


def inline_definition(head, body):
    """The name of the inline function or variable that HEAD defines, or None. HEAD is a declaration at
    namespace scope up to its '{' (BODY true) or its ';'.

    A function is named by its qualified name and its parameters' types (an
    overload is another function), a variable by its qualified name. A second
    definition is refused even with the same body: the two would drift apart."""
    head, templated = head_of(head)
    lead = re.match(r'\s*((?:(?:inline|static|constexpr|consteval|constinit|extern|friend|virtual|explicit|thread_local'
                    r'|typedef|using|namespace|return|static_assert)\b\s*)*)', head).group(1).split()
    if {'static', 'extern', 'friend', 'typedef', 'using', 'namespace', 'return', 'static_assert'} & set(lead):
        return None
    code = re.sub(r'\boperator\s*(?:\(\s*\)|[^\s\w(]+)', lambda m: 'operator' + '@' * (len(m.group()) - 8), head)
    first = next(((i, c) for i, c in top_level(code) if c in '=('), None)
    if first and first[1] == '(':
        if not templated and not {'inline', 'constexpr', 'consteval'} & set(lead):
            return None
        d = DECLARATOR.search(head[:first[0]])
        if not d or not body or d.group(1).split('::')[-1].strip() in KEYWORDS:
            return None
        close, depth = first[0], 0
        while close < len(head) - 1 and (depth := depth + {'(': 1, ')': -1}.get(head[close], 0)) > 0:
            close += 1
        after = re.match(r'\s*(const\b)?\s*(&&|&)?', head[close + 1:])
        quals = ''.join(' ' + q for q in after.groups() if q)
        return '%s(%s)%s' % (plain(d.group(1)), parameter_types(head[first[0] + 1:close]), quals)
    if 'inline' not in lead:
        return None
    end = first[0] if first else len(head)
    d = DECLARATOR.search(re.sub(r'\[[^\]]*\]\s*$', '', head[:end].rstrip()))
    return plain(d.group(1)) if d else None


def line_of(text, start, head):
    """The line where HEAD, found at START of TEXT, begins."""
    return text.count('\n', 0, start + len(head) - len(head.lstrip())) + 1


def definitions(path):
    """Yields (name, line) of each type, inline function and inline variable defined at namespace scope
    outside an anonymous namespace, by its qualified name."""
    text = strip(open(path, encoding='utf-8', errors='replace').read())
    text = re.sub(r'^[ \t]*#.*$', '', text, flags=re.M)  # preprocessor lines
    # Scope stack: a named namespace by its name ('' for extern "C" and an
    # inline namespace, which add nothing to a name), ANONYMOUS for an
    # anonymous one, BLOCK for anything else.
    stack = []
    start = 0  # where the head of the next brace begins: after the last ; { or }
    for m in re.finditer(r'[;{}]', text):
        head = text[start:m.end() - 1]
        at_namespace = all(isinstance(s, str) for s in stack)
        prefix = ''.join(s + '::' for s in stack if s) if at_namespace else ''
        if m.group() == '{':
            n = re.match(r'\s*(inline\s+)?namespace\b', head)
            if n:
                name = NAMESPACE.search(head + '{').group(1)
                stack.append(ANONYMOUS if name is None else '' if n.group(1) else name)
            elif re.match(r'\s*extern\s*""\s*$', head):
                stack.append('')  # extern "C" { ... }: still the namespace's scope
            else:
                d = DEFINITION.search(head + '{')
                if at_namespace:
                    if d and not re.search(r'\b(?:typedef|using)\b', head[:d.start()]):
                        name = prefix + re.sub(r'\s+', '', d.group(1)) + d.group(2)
                        yield name, text.count('\n', 0, start + d.start()) + 1
                    elif not d:
                        key = inline_definition(head, True)
                        if key:
                            yield prefix + key, line_of(text, start, head)
                stack.append(BLOCK)
        elif m.group() == '}':
            if stack:
                stack.pop()
        elif at_namespace:
            key = inline_definition(head, False)
            if key:
                yield prefix + key, line_of(text, start, head)
        start = m.end()


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    # The program's sources and the tests' support: the support is linked into
    # every test program with the program's libraries, and defines the names
    # the program's headers leave to the tests (TestTransaction, TestMoments),
    # so that the program cannot define them too.
    roots = sys.argv[1:] or [os.path.join(here, '..', 'src'), os.path.join(here, '..', 'tests', 'support')]
    # One folder: paths within it; several: paths from the folder above them.
    base = roots[0] if len(roots) == 1 else os.path.commonpath([os.path.abspath(r) for r in roots])
    seen = {}
    for root in roots:
        for folder, folders, files in os.walk(root):
            folders.sort()
            for name in sorted(files):
                if name.endswith(('.h', '.cpp')):
                    path = os.path.join(folder, name)
                    for defined, line in definitions(path):
                        seen.setdefault(defined, []).append('%s:%d' % (os.path.relpath(os.path.abspath(path), os.path.abspath(base)), line))
    duplicates = {k: v for k, v in seen.items() if len(v) > 1}
    for defined in sorted(duplicates):
        print('%s is defined %d times: %s' % (defined, len(duplicates[defined]), ', '.join(duplicates[defined])))
    return 1 if duplicates else 0


if __name__ == '__main__':
    sys.exit(main())
