"""A crash loses at most a few seconds of tuning: the application, with the virtual amplifier keeping
its memory in a state file, connects, takes a band gain that is not written, waits until the journal
holds it and is killed (SIGKILL, as a crash or a flat battery ends it; the amplifier, living in the
same process, loses its live tuning too). Started again on the same state file, it connects and must
offer the journalled tuning back; taking the offer brings the gain back, and one press of undo takes it away.
Every step reads its result back through the accessibility bus, as real_window_test.py does.
Usage: journal_restore_test.py ORLIVO_EXECUTABLE WORK_FOLDER (in the environment scripts/test-gui
makes: an X server, a D-Bus session and the accessibility bus)."""
import glob
import os
import signal
import subprocess
import sys
import time

import desktop as d

PASSWORD = "123456"
GAIN_FIELD = "Band 1 gain, output 1"
RESTORE_QUESTION = "This processor plays another tuning than its journal of"


def expect(condition, message):
    if not condition:
        raise d.Failure(message)


def start(executable, work, log_name):
    environment = dict(os.environ, HOME=work, XDG_CONFIG_HOME=os.path.join(work, "config"),
                       XDG_DATA_HOME=os.path.join(work, "data"), QT_ACCESSIBILITY="1",
                       QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    log = open(os.path.join(work, log_name), "w")
    return subprocess.Popen([executable, "--simulator", "--lang", "en", "--simulator-state",
                             os.path.join(work, "amplifier.state")], env=environment, stdout=log,
                            stderr=log)


def application_of(process):
    """The accessible application of this run: the one before it may linger on the bus a moment."""
    def probe():
        desktop = d.pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            candidate = desktop.getChildAtIndex(i)
            try:
                if candidate is not None and candidate.name == "Orlivo" and \
                        candidate.get_process_id() == process.pid:
                    return candidate
            except Exception:
                continue
        return None
    return d.wait_for("the application of process %d on the accessibility bus" % process.pid, probe, 60)


def connect(app):
    d.click(d.find(app, "push button", "CONNECT"))
    d.click(d.find(app, "push button", "DSP Simulator"))
    d.click(d.find(app, "password text", "Please input password"))
    d.type_text(PASSWORD)
    d.wait_for("the connection to finish (DISCONNECT shown)",
               lambda: d.find_all(app, "push button", "DISCONNECT"), 60)


def gain_field(app):
    d.click(d.find(app, "push button", "EQ/XOVER"))
    return d.find(app, "text", GAIN_FIELD)


def journals(work):
    return glob.glob(os.path.join(work, "data", "**", "journal", "*.journal"), recursive=True)


def first_run(executable, work):
    print("-- first run: connect, type a gain, wait for the journal, kill -9", flush=True)
    process = start(executable, work, "first-run.log")
    try:
        app = application_of(process)
        connect(app)
        d.wait_for("the initialisation to end (no dialog left)", lambda: not d.find_all(app, "dialog"), 60)
        field = gain_field(app)
        d.click(field)
        d.key("ctrl+a")
        d.type_text("-3.5")
        # Before the commit: on a busy machine the journal may be written before the checks below.
        edited = time.time()
        d.key("Return")
        d.wait_for("the field to show -3.50", lambda: d.text_of(field) == "-3.50", 5)
        d.find(app, "label", "not written", timeout=5)
        # The journal is written a few seconds after the last change; never on the change itself.
        d.wait_for("the journal to be written after the edit",
                   lambda: any(os.path.getmtime(path) > edited for path in journals(work)), 30)
    finally:
        process.send_signal(signal.SIGKILL)
        process.wait(30)
    expect(process.returncode == -signal.SIGKILL, "the first run ended with %r" % process.returncode)


def second_run(executable, work):
    print("-- second run: connect and find the journalled tuning offered back", flush=True)
    process = start(executable, work, "second-run.log")
    try:
        app = application_of(process)
        connect(app)
        question = d.find(app, "dialog", lambda name: name.startswith(RESTORE_QUESTION), timeout=60)
        d.click(d.find(question, "push button", "OK"))
        field = gain_field(app)
        d.wait_for("the restored gain -3.50", lambda: d.text_of(field) == "-3.50", 10)
        d.find(app, "label", "not written", timeout=5)
        d.click(d.find(app, "push button", lambda name: name.startswith("Undo")))
        d.wait_for("undo to take the restore back", lambda: d.text_of(field) == "0.00", 10)
    finally:
        process.terminate()
        process.wait(30)


def main():
    executable, work = sys.argv[1], sys.argv[2]
    try:
        first_run(executable, work)
        expect(journals(work), "no journal was kept")
        second_run(executable, work)
    except (d.Failure, subprocess.CalledProcessError) as failure:
        try:
            subprocess.run(["import", "-window", "root", os.path.join(work, "failure.png")], check=False)
        except FileNotFoundError:
            pass
        print("FAILED: %s (picture and logs in %s)" % (failure, work), flush=True)
        return 1
    print("the journalled tuning came back after the application was killed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
