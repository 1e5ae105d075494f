"""Uses the application in its real window, with the virtual amplifier, as a user does: connects with
the password, types a band gain, drags a chart marker, drags an input card onto an output column,
routes through a card's menu and switches to Chinese. Every step reads its result back through the
accessibility bus. Usage: real_window_test.py ORLIVO_EXECUTABLE WORK_FOLDER"""
import os
import re
import subprocess
import sys
import time

import desktop as d

PASSWORD = "123456"
MARKER = re.compile(r"^Band (\d+), (-?[\d.]+) dB, (\d+) Hz, Q ([\d.]+)$")


def step(title):
    """Prints each step with the seconds it took, so a slow or failing one is plain in the log."""
    def wrap(run):
        def timed(*arguments):
            start = time.monotonic()
            print("-- %s" % title, flush=True)
            result = run(*arguments)
            print("   done in %.1f s" % (time.monotonic() - start), flush=True)
            return result
        return timed
    return wrap


def expect(condition, message):
    if not condition:
        raise d.Failure(message)


@step("connect with the password and wait for the initialisation dialog to come and go")
def connect(app):
    heard = d.EventLog("object:state-changed:showing", "object:state-changed:focused")
    d.click(d.find(app, "push button", "CONNECT"))
    d.click(d.find(app, "push button", "DSP Simulator"))
    device_list = d.find(app, None, "Device List")
    d.click(d.find(app, "password text", "Please input password"))
    d.type_text(PASSWORD)
    d.wait_for("the connection to finish (DISCONNECT shown, no dialog left)",
               lambda: d.find_all(app, "push button", "DISCONNECT") and not d.find_all(app, "dialog"), 60)
    heard.close()

    def announced(name):
        return any(e[0] == "object:state-changed:showing" and e[1] == "dialog" and e[2] == name and e[3] == 1
                   for e in heard.events)

    expect(announced("Initializing"), "the initialisation dialog was never shown to assistive technology")
    def name_of(event):
        # The device list is deleted as soon as it closes, often before its focus event is read.
        if event[2] is None and event[4] is not None and event[4] == device_list:
            return "Device List"
        return event[2]

    focused = [name_of(e) for e in heard.events if e[0] == "object:state-changed:focused" and e[3] == 1]
    expect("Initializing" in focused, "the initialisation dialog never took the focus: %r" % focused)
    last_list = len(focused) - 1 - focused[::-1].index("Device List") if "Device List" in focused else -1
    after_list = focused[last_list + 1:]
    expect(after_list and after_list[0] == "Initializing",
           "the focus visited %r between the device list and the initialisation dialog (all: %r)"
           % (after_list[:1], focused))


@step("type a band gain and read it back")
def type_band_gain(app):
    d.click(d.find(app, "push button", "EQ/XOVER"))
    field = d.find(app, "text", "Band 1 gain, output 1")
    d.click(field)
    d.key("ctrl+a")
    d.type_text("-3.5")
    d.key("Return")
    d.wait_for("the field to show -3.50", lambda: d.text_of(field) == "-3.50", 5)
    expect(abs(d.value_of(field) - (-3.5)) < 1e-9, "its value reads %r" % d.value_of(field))
    expect(marker(app, 1)[0] == -3.5, "the chart's band 1 marker did not follow the field")


def marker(app, band):
    """The gain, frequency and the node of a band's marker on the chart."""
    chart = d.find(app, "chart", "Equalizer response")
    for node in d.find_all(chart, "image"):
        parsed = MARKER.match(node.name)
        if parsed and int(parsed.group(1)) == band:
            return float(parsed.group(2)), int(parsed.group(3)), node
    raise d.Failure("the chart has no marker for band %d" % band)


@step("drag a chart marker up and to the right")
def drag_marker(app):
    gain, frequency, node = marker(app, 10)
    x, y = d.centre(node)
    heard = d.EventLog("object:property-change:accessible-description")
    d.drag((x, y), (x + 40, y - 30))
    moved = d.wait_for("the marker of band 10 to move", lambda: marker(app, 10)[:2] != (gain, frequency), 5)
    d.pump(0.5)
    heard.close()
    told = [e[4].description for e in heard.events if e[1] == "chart"]
    expect(len(told) == 1 and told[0].startswith("Band 10, "),
           "the drag was announced %d times (once when it ends is right): %r" % (len(told), told))
    new_gain, new_frequency, _ = marker(app, 10)
    expect(new_gain > gain and new_frequency > frequency,
           "band 10 went from %s dB %s Hz to %s dB %s Hz" % (gain, frequency, new_gain, new_frequency))
    field = d.find(app, "text", "Band 10 gain, output 1")
    expect(abs(d.value_of(field) - new_gain) < 1e-9,
           "the gain field reads %r, the marker %r" % (d.value_of(field), new_gain))
    return moved


def route_cards(app, card_input):
    pattern = re.compile(r"^%s on output (\d+) percent$" % card_input)
    return {int(pattern.match(n.name).group(1)): n for n in d.find_all(app, "text", lambda s: pattern.match(s))}


@step("drag input card 3L onto output 4's column")
def drag_card(app):
    d.click(d.find(app, "push button", "INPUT/OUTPUT"))
    before = route_cards(app, "3L")
    expect(4 not in before, "3L is on output 4 before the drag")
    card = d.find(app, "push button", "Input 3L")
    column = d.find(app, "push button", "Output 2R")  # the fourth output's header
    x, y = d.centre(column)
    d.drag(d.centre(card), (x, y + 90))
    after = d.wait_for("a 3L card on output 4", lambda: route_cards(app, "3L").get(4), 5)
    expect(d.value_of(after) == 100, "the new card reads %r percent" % d.value_of(after))


@step("route input 4L to output 5 through its card's menu, with the keyboard")
def route_through_menu(app):
    heard = d.EventLog("object:state-changed:focused")
    d.click(d.find(app, "push button", "Input 4L"), button=3)
    d.pump(0.3)
    for _ in range(4):
        d.key("Down")
    items = [e for e in heard.events if e[0] == "object:state-changed:focused" and e[3] == 1 and e[1] == "menu item"]
    expect(items, "no menu item was announced")
    expect(items[-1][2].replace(" ", "").startswith("Output53L"), "the menu announced %r" % items[-1][2])
    menu = items[-1][4].parent
    expect(menu is not None and menu.childCount == 16, "the menu does not list the 16 outputs")
    d.key("Return")
    heard.close()
    card = d.wait_for("a 4L card on output 5", lambda: route_cards(app, "4L").get(5), 5)
    expect(d.value_of(card) == 100, "the routed card reads %r percent" % d.value_of(card))


@step("empty the first mix slot with its cross, then drag input card 5L into it")
def drag_into_mix_slot(app):
    d.click(d.find(app, "push button", "INPUT/OUTPUT"))
    view = [b for b in d.find_all(app, "push button", "MIXING")
            if b.getState().contains(d.pyatspi.STATE_ENABLED)]
    expect(view, "no MIXING view button to press")
    d.click(view[0])
    d.click(d.find(app, None, lambda name: name.startswith("Empty Mix slot 1: ")))
    slot = d.find(app, None, "Mix slot 1: empty", timeout=5)
    card = d.find(app, "push button", "Input 5L")
    d.drag(d.centre(card), d.centre(slot))
    d.wait_for("the first mix slot to hold 5L", lambda: d.find_all(app, None, "Mix slot 1: 5L"), 5)


@step("switch to Chinese")
def switch_to_chinese(app):
    d.click(d.find(app, "push button", "ABOUT"))
    d.click(d.find(app, "push button", "CHINESE"))
    d.find(app, "push button", "导入", timeout=5)
    d.find(app, "push button", "EQ/分频", timeout=5)


def main():
    executable, work = sys.argv[1], sys.argv[2]
    environment = dict(os.environ, HOME=work, XDG_CONFIG_HOME=os.path.join(work, "config"),
                       XDG_DATA_HOME=os.path.join(work, "data"), QT_ACCESSIBILITY="1",
                       QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    log = open(os.path.join(work, "orlivo.log"), "w")
    process = subprocess.Popen([executable, "--simulator", "--lang", "en", "--simulator-state",
                                os.path.join(work, "amplifier.state")], env=environment, stdout=log, stderr=log)
    try:
        app = d.application("Orlivo", process)
        connect(app)
        type_band_gain(app)
        drag_marker(app)
        drag_card(app)
        route_through_menu(app)
        drag_into_mix_slot(app)
        switch_to_chinese(app)
    except (d.Failure, subprocess.CalledProcessError) as failure:
        try:
            subprocess.run(["import", "-window", "root", os.path.join(work, "failure.png")], check=False)
        except FileNotFoundError:
            pass  # ImageMagick is optional: the log still says what failed
        print("FAILED: %s (picture and log in %s)" % (failure, work), flush=True)
        log.flush()
        try:
            with open(os.path.join(work, "orlivo.log"), errors="replace") as output:
                print("the application's last words:\n" + "".join(output.readlines()[-15:]), flush=True)
        except OSError as error:
            print("no output of the application to show: %s" % error, flush=True)
        return 1
    finally:
        process.terminate()
        process.wait(30)
    print("the real window did everything asked of it")
    return 0


if __name__ == "__main__":
    sys.exit(main())
