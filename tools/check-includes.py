#!/usr/bin/env python3
"""Checks the folder graph of docs/ARCHITECTURE.md on the source tree.

  tools/check-includes.py [REPO]

Fails (exit status 1, one line per fault naming the file) on
- an include line whose edge between two folders is not in GRAPH below;
- an include cycle between top folders;
- a source file in a folder that GRAPH does not know;
- mutable static state in platform/ outside the engine context: a static or namespace-scope
  variable that is not const, unless ENGINE_CONTEXT holds its file, or KNOWN_STATICS or
  PROCESS_WIDE (with its reason) names it.

The build enforces the same graph on what compiles (each library sees only the include roots
of what it links); this check also reads what a build option leaves out, and names the edge.
"""
import os
import re
import sys

# Each folder and the folders its files may include, besides its own. An include may reach
# anything below in the graph (the closure), never up or sideways. Keep this in step with
# docs/ARCHITECTURE.md.
ENGINE = ['platform/math', 'platform/core', 'platform/physics', 'platform/input', 'platform/ui',
          'platform/render', 'platform/store', 'platform/device', 'platform/audio', 'platform/ads',
          'platform/analytics']
GRAPH = {
    # Engine layers.
    'platform/math': [],
    'platform/core': ['platform/math'],
    'platform/physics': ['platform/core'],
    'platform/input': ['platform/core'],
    'platform/ui': ['platform/core', 'platform/input'],
    'platform/render': ['platform/core'],
    'platform/store': ['platform/core'],
    'platform/device': ['platform/core'],
    'platform/audio': ['platform/core'],
    'platform/ads': ['platform/core'],
    'platform/analytics': ['platform/core'],
    # Backends: platform/backend itself holds the assembled runtime both of them drive.
    'platform/backend': ['platform/core', 'platform/physics', 'platform/ui'],
    'platform/backend/headless': ['platform/backend', 'platform/input'],
    'platform/backend/gl': ['platform/backend', 'platform/render', 'platform/ui', 'platform/input',
                            'platform/device', 'platform/ads'],
    # Game folders, from the bottom up: engine headers only, never a backend.
    'themes': ENGINE,
    'monetization': ENGINE,
    'content': ENGINE,
    'racers': ENGINE + ['content'],
    'race': ENGINE + ['racers', 'monetization'],
    'feedback': ENGINE + ['race'],
    'sound': ENGINE,
    'menus': ENGINE + ['race'],
    'scene/art': ENGINE,
    'scene': ENGINE + ['scene/art', 'menus', 'feedback', 'sound', 'themes'],
    # The programs: the only folders that pick a backend.
    'app': ['scene', 'platform/backend/headless', 'platform/backend/gl'],
    'tools': ['scene', 'app', 'platform/backend/headless', 'platform/backend/gl'],
}
# Not checked: they may see whatever they link.
UNCHECKED = ['tests', 'bench', 'fuzz', 'build', 'assets', 'docs', 'scripts', 'cmake', '.git', '.ci']

# The files of the engine context object, the one place the engine's process state may live.
ENGINE_CONTEXT = [
    'platform/core/EngineContext.h',
    'platform/core/EngineContext.cpp',
]
# Mutable statics in platform/ outside the context today, to be gathered into it or made
# const (none left). A listed one that no longer exists fails the check too, so the list
# only shrinks.
KNOWN_STATICS = {}
# Mutable statics that belong to the process, not to a running game, each with the reason.
# Keep this short: game state goes into the engine context. A listed one that no longer
# exists fails the check too.
PROCESS_WIDE = {
    'platform/audio/AudioEngine.cpp': {
        'lastSerial': 'an atomic serial that names each audio engine uniquely in the process'},
    'platform/backend/gl/EglOffscreenContext.cpp': {
        'g_openContexts': 'EGL gives one display per process; the last context open on it terminates it'},
    'platform/core/FileIO.cpp': {
        'counter': 'an atomic counter that keeps temp file names unique across the whole process'},
    'platform/core/Log.cpp': {
        'g_stderrSink': "the process's one standard error stream",
        'g_stderrLevel': 'the level the user chose for that stream (--log-level)'},
}

SOURCE = ('.h', '.hpp', '.cpp', '.cc', '.inl')
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def node_of(path):
    """The graph folder a repository path belongs to: its longest prefix in GRAPH."""
    best = None
    for n in GRAPH:
        if (path.startswith(n + '/')) and (best is None or len(n) > len(best)):
            best = n
    return best


def closure():
    reach = {}

    def visit(n, trail):
        if n in reach:
            return reach[n]
        if n in trail:
            sys.exit('tools/check-includes.py: the graph itself has a cycle: ' + ' -> '.join(trail + [n]))
        out = set()
        for d in GRAPH.get(n, []):
            out.add(d)
            out |= visit(d, trail + [n])
        reach[n] = out
        return out

    for n in GRAPH:
        visit(n, [])
    return reach


def sources(repo):
    for top in sorted(os.listdir(repo)):
        if top in UNCHECKED or not os.path.isdir(os.path.join(repo, top)):
            continue
        for d, dirs, files in os.walk(os.path.join(repo, top)):
            dirs.sort()
            for f in sorted(files):
                if f.endswith(SOURCE):
                    yield os.path.relpath(os.path.join(d, f), repo)


def check_edges(repo, files, faults):
    reach = closure()
    tops = {n.split('/')[0] for n in GRAPH}
    top_edges = {}
    for path in files:
        src = node_of(path)
        if src is None:
            faults.append(f'{path}: folder {os.path.dirname(path)} is not in the folder graph '
                          '(add it to docs/ARCHITECTURE.md and tools/check-includes.py)')
            continue
        with open(os.path.join(repo, path), errors='replace') as f:
            for number, line in enumerate(f, 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                target = m.group(1)
                if target.startswith('.'):
                    faults.append(f'{path}:{number}: relative include "{target}": include from the '
                                  'repository root')
                    continue
                if '/' not in target or target.split('/')[0] not in tops:
                    continue   # same folder, or a system or third-party header
                dst = node_of(target)
                if dst is None or dst == src:
                    continue
                if dst not in reach[src]:
                    faults.append(f'{path}:{number}: include of "{target}" is the edge {src} -> {dst}, '
                                  'which the folder graph does not allow (docs/ARCHITECTURE.md)')
                a, b = src.split('/')[0], dst.split('/')[0]
                if a != b:
                    top_edges.setdefault(a, {}).setdefault(b, f'{path}:{number}')
    return top_edges


def check_cycles(top_edges, faults):
    """One fault per group of top folders that include each other, with one cycle through it."""
    index, low, stack, groups = {}, {}, [], []

    def connect(n):   # Tarjan's strongly connected components
        index[n] = low[n] = len(index)
        stack.append(n)
        for m in top_edges.get(n, {}):
            if m not in index:
                connect(m)
                low[n] = min(low[n], low[m])
            elif m in stack:
                low[n] = min(low[n], index[m])
        if low[n] == index[n]:
            group = []
            while True:
                m = stack.pop()
                group.append(m)
                if m == n:
                    break
            if len(group) > 1:
                groups.append(sorted(group))

    for n in sorted(top_edges):
        if n not in index:
            connect(n)
    for group in groups:
        # The shortest way from the group's first folder back to itself, through the group.
        first = group[0]
        paths, seen, cycle = [[first]], set(), None
        while paths and not cycle:
            path = paths.pop(0)
            for m in sorted(top_edges.get(path[-1], {})):
                if m == first:
                    cycle = path + [m]
                    break
                if m in group and m not in seen:
                    seen.add(m)
                    paths.append(path + [m])
        where = ', '.join(top_edges[x][y] for x, y in zip(cycle, cycle[1:]))
        faults.append(f'include cycle between top folders {" -> ".join(cycle)} ({where})')


def strip_code(text):
    """The text with comments, string and character literals blanked (newlines kept)."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith('//', i):
            j = text.find('\n', i)
            i = n if j < 0 else j
        elif text.startswith('/*', i):
            j = text.find('*/', i + 2)
            j = n if j < 0 else j + 2
            out.append(re.sub(r'[^\n]', ' ', text[i:j]))
            i = j
        elif re.match(r'(u8|u|U|L)?R"', text[i:i + 4]) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == '_')):
            q = text.index('"', i)
            delim = text[q + 1:text.index('(', q)]
            j = text.find(')' + delim + '"', q)
            j = n if j < 0 else j + len(delim) + 2
            out.append('""' + re.sub(r'[^\n]', ' ', text[i:j])[2:])
            i = j
        elif c in '"\'':
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == '\\' else 1
            out.append(c + ' ' * (min(j, n) - i - 1) + c)
            i = j + 1
        else:
            out.append(c)
            i += 1
    code = ''.join(out)
    # Preprocessor lines (with their continuations) are no statements.
    return re.sub(r'(?m)^[ \t]*#(?:[^\n]*\\\n)*[^\n]*', lambda m: re.sub(r'[^\n]', ' ', m.group(0)), code)


DECL_SKIP = re.compile(r'^\s*(#|using\b|typedef\b|friend\b|template\b|return\b|extern\b|namespace\b|'
                       r'enum\b|class\b|struct\b|union\b|public\b|private\b|protected\b|case\b|default\b|'
                       r'goto\b|else\b|do\b|if\b|for\b|while\b|switch\b|co_\w+\b|delete\b|throw\b|'
                       r'static_assert\b|try\b|catch\b)')
CONST = re.compile(r'\b(const|constexpr|constinit|consteval)\b')


def strip_templates(text):
    """The text without template argument lists, which may hold parentheses: std::function<void()>."""
    while True:
        stripped = re.sub(r'<[^<>;{}]*>', ' ', text)
        if stripped == text:
            return text
        text = stripped


def variable_name(head):
    """The declared name when the statement head declares a variable, else None."""
    head = head.strip()
    if not head or DECL_SKIP.match(head) or 'operator' in head:
        return None
    bare = strip_templates(head)
    if '(' in bare or CONST.search(bare):
        return None
    words = re.findall(r'[A-Za-z_]\w*', bare.split('[')[0])
    # A declaration has a type and a name; anything else (an expression, a label) does not.
    return words[-1] if len(words) >= 2 else None


def mutable_statics(text):
    """(line, name) of each mutable variable with static storage: namespace-scope variables,
    and `static` ones in classes and functions."""
    code = strip_code(text)
    found = []
    stack = ['namespace']   # the kind of each open brace: namespace, class, function, init
    start = 0               # where the current statement began

    def head_of(end):
        s = re.sub(r'^(\s*(public|private|protected)\s*:)+', '', code[start:end])
        return s, strip_templates(re.split(r'=|\{', s, 1)[0])

    for i, c in enumerate(code):
        if stack[-1] == 'init' and c not in '{}':
            continue
        if c == ';':
            s, head = head_of(i)
            scope = stack[-1]
            if scope == 'namespace' or re.search(r'\b(static|thread_local)\b', head):
                name = variable_name(re.sub(r'\b(static|inline|thread_local|mutable|volatile)\b', ' ', head))
                if name:
                    found.append((code.count('\n', 0, i - len(s.lstrip())) + 1, name))
            start = i + 1
        elif c == '{':
            s, head = head_of(i)
            assigned = '=' in strip_templates(s).split('(')[0]   # not a default argument
            if stack[-1] == 'init':
                kind = 'init'
            elif re.search(r'\bnamespace\b', head):
                kind = 'namespace'
            elif re.search(r'\b(class|struct|union)\b', head) and '(' not in head and not assigned:
                kind = 'class'
            elif re.search(r'\benum\b', head) or assigned:
                kind = 'init'      # an enum body or an initializer (lambdas included)
            elif '(' in head or stack[-1] == 'function' or DECL_SKIP.match(head.strip() or '#'):
                kind = 'function'  # a body, or a block inside one
            else:
                kind = 'init'      # a brace initializer: judged at its `;`
            if kind != 'init' and variable_name(head) and '(' not in head and stack[-1] == 'function':
                kind = 'init'
            stack.append(kind)
            if kind != 'init':
                start = i + 1
        elif c == '}':
            kind = stack.pop() if len(stack) > 1 else 'namespace'
            if kind != 'init':
                start = i + 1
    return found


def check_statics(repo, files, faults):
    seen = {}
    for path in files:
        if not path.startswith('platform/') or path in ENGINE_CONTEXT:
            continue
        with open(os.path.join(repo, path), errors='replace') as f:
            for line, name in mutable_statics(f.read()):
                seen.setdefault(path, set()).add(name)
                if name not in KNOWN_STATICS.get(path, []) and name not in PROCESS_WIDE.get(path, {}):
                    faults.append(f'{path}:{line}: mutable static state "{name}" outside the engine '
                                  'context: keep it in the context object, or make it const')
    for table, listed in (('KNOWN_STATICS', KNOWN_STATICS), ('PROCESS_WIDE', PROCESS_WIDE)):
        for path, names in sorted(listed.items()):
            for name in names:
                if name not in seen.get(path, set()):
                    faults.append(f'{path}: "{name}" is no longer a mutable static there: remove it '
                                  f'from {table} in tools/check-includes.py')
    for path, reasons in sorted(PROCESS_WIDE.items()):
        for name, reason in sorted(reasons.items()):
            if not reason.strip():
                faults.append(f'{path}: "{name}" is in PROCESS_WIDE without a reason: say why it '
                              'belongs to the process, or move it into the engine context')


def faults_in(repo):
    files = list(sources(repo))
    faults = []
    check_cycles(check_edges(repo, files, faults), faults)
    check_statics(repo, files, faults)
    return files, faults


def main():
    repo = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..'))
    files, faults = faults_in(repo)
    for fault in faults:
        print(fault)
    if faults:
        print('tools/check-includes.py: the folder graph does not hold (docs/ARCHITECTURE.md)')
        return 1
    print(f'folder graph holds ({len(files)} files)')
    return 0


if __name__ == '__main__':
    sys.exit(main())
