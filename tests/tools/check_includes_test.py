#!/usr/bin/env python3
"""The folder-graph check (tools/check-includes.py) on small trees with one planted fault each."""
import os
import sys
import tempfile
import types
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, '..', '..', 'tools', 'check-includes.py')
check = types.ModuleType('check_includes')   # the script's name is no module name
with open(SCRIPT) as f:
    exec(compile(f.read(), SCRIPT, 'exec'), check.__dict__)

# A tree that keeps the graph: a game folder over two engine layers.
CLEAN = {
    'platform/math/Vector3.h': '#pragma once\nstruct Vector3 { float x = 0; };\n',
    'platform/core/Scene.h': '#pragma once\n#include "platform/math/Vector3.h"\n'
                             'class Scene {\n  static constexpr int kMax = 4;\n  static void Load(int index = 0);\n};\n',
    'platform/core/Scene.cpp': '#include "platform/core/Scene.h"\n#include <vector>\n'
                               'namespace {\nconst int kLimit = 3;\n}\nvoid Scene::Load(int index) { const int k = index; (void)k; }\n',
    'race/Level.h': '#pragma once\n#include "platform/core/Scene.h"\n',
    'racers/Racer.h': '#pragma once\n#include "platform/core/Scene.h"\n',
    'race/Level.cpp': '#include "race/Level.h"\n#include "racers/Racer.h"\n',
}


class FolderGraphCheck(unittest.TestCase):
    def setUp(self):
        self.known, self.process_wide = check.KNOWN_STATICS, check.PROCESS_WIDE
        check.KNOWN_STATICS, check.PROCESS_WIDE = {}, {}

    def tearDown(self):
        check.KNOWN_STATICS, check.PROCESS_WIDE = self.known, self.process_wide

    def faults(self, planted):
        with tempfile.TemporaryDirectory() as repo:
            for path, text in {**CLEAN, **planted}.items():
                os.makedirs(os.path.join(repo, os.path.dirname(path)), exist_ok=True)
                with open(os.path.join(repo, path), 'w') as f:
                    f.write(text)
            return check.faults_in(repo)[1]

    def test_a_tree_that_keeps_the_graph_passes(self):
        self.assertEqual(self.faults({}), [])

    def test_each_planted_fault_is_named_with_its_file(self):
        cases = [
            ('a game header from the engine', {'platform/core/Bad.cpp': '#include "race/Level.h"\n'},
             'platform/core/Bad.cpp:1: include of "race/Level.h" is the edge platform/core -> race'),
            ('a backend header from a game folder', {'racers/Bad.cpp': '\n#include "platform/backend/gl/GlRenderer.h"\n'},
             'racers/Bad.cpp:2: include of "platform/backend/gl/GlRenderer.h" is the edge racers -> platform/backend/gl'),
            ('an upward game include', {'racers/Bad.cpp': '#include "race/Level.h"\n'},
             'is the edge racers -> race'),
            ('a cycle between top folders', {'racers/Bad.cpp': '#include "race/Level.h"\n'},
             'include cycle between top folders race -> racers -> race'),
            ('a folder outside the graph', {'lobby/Room.cpp': '#include "race/Level.h"\n'},
             'lobby/Room.cpp: folder lobby is not in the folder graph'),
            ('a relative include', {'race/Bad.cpp': '#include "../racers/Racer.h"\n'},
             'race/Bad.cpp:1: relative include'),
            ('a namespace-scope variable', {'platform/core/Clock.cpp': 'namespace {\ndouble g_now = 0;\n}\n'},
             'platform/core/Clock.cpp:2: mutable static state "g_now"'),
            ('a static member', {'platform/core/Clock.h': 'class Clock {\npublic:\n  static inline float scale = 1;\n'
                                                          '  static float Scale() { return scale; }\n};\n'},
             'platform/core/Clock.h:3: mutable static state "scale"'),
            ('a static in a function', {'platform/core/Clock.cpp': 'int Ticks(bool on = true) {\n  if (on) { static int n = 0; return ++n; }\n  return 0;\n}\n'},
             'platform/core/Clock.cpp:2: mutable static state "n"'),
            ('a brace-initialised list', {'platform/core/Clock.cpp': 'static std::vector<std::function<void()>> hooks{};\n'},
             'mutable static state "hooks"'),
        ]
        for name, planted, expected in cases:
            with self.subTest(name):
                found = self.faults(planted)
                self.assertTrue(any(expected in f for f in found), f'{expected!r} not in {found}')

    def test_constants_comments_and_strings_are_not_state(self):
        planted = {'platform/core/Shader.cpp': 'namespace {\nconstexpr int kSize = 4;\nconst char* const kName = "x";\n'
                                               '// int notCode = 0;\nconst char* kSource = R"(\nuniform vec2 uScreen;\nout vec4 color;\n)";\n}\n'}
        self.assertEqual(self.faults(planted), [])

    def test_a_known_static_that_is_gone_must_leave_the_list(self):
        check.KNOWN_STATICS = {'platform/core/Scene.h': ['current_']}
        self.assertTrue(any('"current_" is no longer a mutable static' in f for f in self.faults({})))
        check.KNOWN_STATICS, check.PROCESS_WIDE = {}, {'platform/core/Scene.h': {'current_': 'one per process'}}
        self.assertTrue(any('"current_" is no longer a mutable static there: remove it from PROCESS_WIDE' in f
                            for f in self.faults({})))

    def test_a_process_wide_static_needs_its_reason(self):
        planted = {'platform/core/Clock.cpp': 'namespace {\nint g_ticks = 0;\n}\n'}
        check.PROCESS_WIDE = {'platform/core/Clock.cpp': {'g_ticks': 'the process clock'}}
        self.assertEqual(self.faults(planted), [])
        check.PROCESS_WIDE = {'platform/core/Clock.cpp': {'g_ticks': ' '}}
        self.assertTrue(any('"g_ticks" is in PROCESS_WIDE without a reason' in f for f in self.faults(planted)))


if __name__ == '__main__':
    sys.exit(unittest.main())
