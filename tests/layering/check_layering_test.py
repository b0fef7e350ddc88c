#!/usr/bin/env python3
"""The layering checker on small trees: what it must refuse and what it must let through."""
import os
import subprocess
import sys
import tempfile

CHECKER = sys.argv[1]

# (case, {file under Impl: its text}, link graph or None, whether the checker must refuse it)
CASES = [
    ("core includes a manager", {"Tessel/core/A.cpp": '#include "Tessel/managers/MsgrMgr.h"\n'}, None, True),
    ("managers include a window", {"Tessel/managers/A.cpp": '#include "Tessel/ui/chat/ChatView.h"\n'}, None, True),
    ("net includes the core", {"Tessel/net/A.h": '#include "Tessel/core/Tessel.h"\n'}, None, True),
    ("common includes the client", {"Common/A.cpp": '#include "Tessel/net/Buffer.h"\n'}, None, True),
    ("db includes the meeting client beside it", {"Tessel/db/A.cpp": '#include "Tessel/meeting/MeetClient.h"\n'},
     None, True),
    ("one window subsystem includes another", {"Tessel/ui/chat/A.cpp": '#include "Tessel/ui/main/MainView.h"\n'},
     None, True),
    ("two platform areas include each other",
     {"Platform/gdi/A.h": '#include "Platform/user/UserTypes.h"\n',
      "Platform/user/B.h": '#include "Platform/gdi/Gdi.h"\n'}, None, True),
    ("the loader includes the core", {"Tessel/KivoLoader/A.cpp": '#include "Tessel/core/Tessel.h"\n'}, None, True),
    ("the updater includes the loader beside it",
     {"Updrift/A.cpp": '#include "Tessel/KivoLoader/KivoLoader.h"\n'}, None, True),
    ("the core links the managers", {}, "tessel_core: tessel_db;tessel_managers\n", True),
    ("the framework links the main window", {}, "tessel_framework: tessel_core;tessel_main\n", True),
    ("includes that point down",
     {"Tessel/main/A.cpp": '#include "Tessel/ui/main/MainView.h"\n#include "Platform/user/User.h"\n',
      "Tessel/ui/main/B.cpp": '#include "Tessel/managers/MsgrMgr.h"\n#include <string>\n',
      "Tessel/core/C.cpp": '#include "Tessel/core/Tessel.h"\n#include "Tessel/db/LocalDB.h"\n',
      "Platform/gdi/D.cpp": '#include "Platform/user/User.h"\n'},
     "tessel_core: tessel_db;tessel_net;platform_user;common;Boost::headers\nTessel: tessel_client\n", False),
    ("the printer includes the client", {"printer/rasterwell/A.cpp": '#include "Tessel/core/Tessel.h"\n'}, None, True),
    ("the printer links the client", {}, "Rasterwell: printer_rasterwell;tessel_core\n", True),
    ("the printer on the platform and the common library",
     {"printer/rasterwell/A.cpp": '#include "printer/rasterwell/B.h"\n#include "Platform/vcl/Graphics.h"\n'
                                  '#include "Common/Paths.h"\n'},
     "Rasterwell: printer_rasterwell;platform_user;common\nprinter_rasterwell: platform_vcl\n", False),
]


def run(files, graph):
    with tempfile.TemporaryDirectory() as folder:
        impl = os.path.join(folder, "Impl")
        for name, text in files.items():
            path = os.path.join(folder if name.startswith("printer/") else impl, name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as out:
                out.write(text)
        os.makedirs(impl, exist_ok=True)
        command = [sys.executable, CHECKER, "--impl", impl]
        if os.path.isdir(os.path.join(folder, "printer")):
            command += ["--programs", os.path.join(folder, "printer")]
        if graph is not None:
            links = os.path.join(folder, "links.txt")
            with open(links, "w", encoding="utf-8") as out:
                out.write(graph)
            command += ["--graph", links]
        return subprocess.run(command, capture_output=True, text=True)


def main():
    failures = 0
    for case, files, graph, refused in CASES:
        result = run(files, graph)
        if (result.returncode != 0) != refused:
            failures += 1
            print("FAIL %s: exit %d\n%s%s" % (case, result.returncode, result.stdout, result.stderr))
    print("%d of %d cases failed" % (failures, len(CASES)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
