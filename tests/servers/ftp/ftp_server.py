"""FTP test server: serves a folder on 127.0.0.1 with a port chosen by the system.

    ftp_server.py <folder> <command log> <host> <port> [<user> <password>]

Anonymous logins may read and write the folder; the optional user too. Port 0 lets the system
choose; the port is printed on the first line of standard output. Every command received is appended to the log (its name and
argument, never a password). The server ends when its standard input closes, so it never outlives
the test that started it.
"""
import logging
import os
import sys
import threading
import warnings

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer


def main():
    warnings.filterwarnings("ignore")  # write access for anonymous logins is what the tests want
    logging.basicConfig(level=logging.CRITICAL)
    folder, log_path, host, port = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
    authorizer = DummyAuthorizer()
    authorizer.add_anonymous(folder, perm="elradfmw")
    if len(sys.argv) > 6:
        authorizer.add_user(sys.argv[5], sys.argv[6], folder, perm="elradfmw")

    class Handler(FTPHandler):
        def pre_process_command(self, line, cmd, arg):
            shown = "***" if cmd == "PASS" else (arg or "")
            with open(log_path, "a") as log:
                log.write("%s %s\n" % (cmd, shown))
            super().pre_process_command(line, cmd, arg)

    Handler.authorizer = authorizer
    Handler.auth_failed_timeout = 0
    try:
        server = FTPServer((host, port), Handler)
    except OSError:
        print(0, flush=True)
        return
    print(server.socket.getsockname()[1], flush=True)

    def watch_stdin():
        sys.stdin.read()
        os._exit(0)

    threading.Thread(target=watch_stdin, daemon=True).start()
    server.serve_forever(handle_exit=False)


if __name__ == "__main__":
    main()
