# A small X11 client over the wire protocol, standard library only: the random-input test lists the program's
# windows with it, asks them whether they still answer (_NET_WM_PING) and asks them to close (WM_DELETE_WINDOW)
# as a window manager would, and the desktop tests take the pointer's picture with it. The input events themselves
# go through xdotool.
import os
import select
import socket
import struct
import time


class XError(Exception):
    pass


def _pad(n):
    return (4 - n % 4) % 4


def _display_number(display):
    # ":27", ":27.0", "unix:27"
    rest = display.rsplit(":", 1)[-1]
    return rest.split(".", 1)[0]


def _cookie(number):
    """The MIT-MAGIC-COOKIE-1 for the display from the X authority file, or None."""
    path = os.environ.get("XAUTHORITY") or os.path.join(os.environ.get("HOME", "/"), ".Xauthority")
    try:
        data = open(path, "rb").read()
    except OSError:
        return None
    pos = 0

    def field():
        nonlocal pos
        (n,) = struct.unpack_from(">H", data, pos)
        value = data[pos + 2:pos + 2 + n]
        pos += 2 + n
        return value

    found = None
    while pos + 2 <= len(data):
        try:
            pos += 2  # family
            field()  # address
            num = field()
            name = field()
            value = field()
        except struct.error:
            break
        if name == b"MIT-MAGIC-COOKIE-1" and (num.decode("latin-1") == number or num == b""):
            if num.decode("latin-1") == number:
                return value
            found = found or value
    return found


class Window:
    """One mapped top-level window as the driver sees it."""

    __slots__ = ("id", "x", "y", "width", "height", "override", "name", "types", "role", "transient_for", "kind")

    def __repr__(self):
        return "0x%x %r %dx%d+%d+%d%s" % (self.id, self.name, self.width, self.height, self.x, self.y,
                                          " popup" if self.override else "")


class XConnection:
    def __init__(self, display=None):
        display = display or os.environ.get("DISPLAY", "")
        number = _display_number(display)
        self.sock = None
        errors = []
        for address in ("\0/tmp/.X11-unix/X" + number, "/tmp/.X11-unix/X" + number):
            try:
                s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
                s.connect(address)
                self.sock = s
                break
            except OSError as e:
                errors.append(str(e))
        if not self.sock:
            raise XError("cannot connect to display %s: %s" % (display, "; ".join(errors)))
        self.buffer = b""
        self.seq = 0
        self.events = []
        self.mapped = set()  # top-level windows (no menus or tooltips) mapped since the driver last asked
        self.atoms = {}
        cookie = _cookie(number)
        name = b"MIT-MAGIC-COOKIE-1" if cookie else b""
        data = cookie or b""
        msg = struct.pack("<BxHHHHxx", 0x6C, 11, 0, len(name), len(data)) + name + b"\0" * _pad(len(name))
        msg += data + b"\0" * _pad(len(data))
        self.sock.sendall(msg)
        head = self._read(8)
        if head[0] != 1:
            reason = self._read(struct.unpack_from("<H", head, 6)[0] * 4)
            raise XError("the display refused the connection: %r" % reason[:head[1]])
        body = self._read(struct.unpack_from("<H", head, 6)[0] * 4)
        vendor_len, = struct.unpack_from("<H", body, 16)
        formats = body[21]
        screen = 32 + vendor_len + _pad(vendor_len) + 8 * formats
        self.root, = struct.unpack_from("<I", body, screen)
        self.screen_width, self.screen_height = struct.unpack_from("<HH", body, screen + 20)
        # Substructure events of the root: the program's answers to pings come that way.
        self._request(struct.pack("<BxHII I", 2, 4, self.root, 0x800, 0x80000))
        self.sync()

    def close(self):
        try:
            self.sock.close()
        except OSError:
            pass

    # --- the wire ---
    def _read(self, n, deadline=None):
        while len(self.buffer) < n:
            wait = None if deadline is None else max(0.0, deadline - time.monotonic())
            ready, _, _ = select.select([self.sock], [], [], wait)
            if not ready:
                raise TimeoutError()
            chunk = self.sock.recv(65536)
            if not chunk:
                raise XError("the display closed the connection")
            self.buffer += chunk
        out, self.buffer = self.buffer[:n], self.buffer[n:]
        return out

    def _message(self, deadline=None):
        """The next message from the server: (kind, sequence, bytes)."""
        head = self._read(32, deadline)
        kind = head[0]
        if kind == 1:
            extra, = struct.unpack_from("<I", head, 4)
            if extra:
                head += self._read(extra * 4, deadline)
        seq, = struct.unpack_from("<H", head, 2)
        return kind, seq, head

    def _request(self, data):
        self.sock.sendall(data)
        self.seq = (self.seq + 1) & 0xFFFF
        return self.seq

    def _reply(self, seq, deadline=None):
        """The reply to request seq; None when the server answered it with an error (a window gone)."""
        while True:
            kind, s, msg = self._message(deadline)
            if kind == 1 and s == seq:
                return msg
            if kind == 0:
                if s == seq:
                    return None
                continue  # an error of an earlier request without reply
            if kind != 1:
                self._note(msg)
                self.events.append(msg)

    def _note(self, msg):
        """Notes a window being mapped (a MapNotify of a window that is no menu or tooltip)."""
        if msg[0] & 0x7F == 19 and not msg[12]:
            self.mapped.add(struct.unpack_from("<I", msg, 8)[0])

    def take_mapped(self):
        """The top-level windows mapped since the last call, gone since or not."""
        self.drain()
        out, self.mapped = self.mapped, set()
        return out

    def sync(self):
        self._reply(self._request(struct.pack("<BxH", 43, 1)), time.monotonic() + 30)

    # --- requests ---
    def atom(self, name):
        if name not in self.atoms:
            raw = name.encode()
            seq = self._request(struct.pack("<BBHHxx", 16, 0, 2 + (len(raw) + _pad(len(raw))) // 4, len(raw)) +
                                raw + b"\0" * _pad(len(raw)))
            reply = self._reply(seq)
            self.atoms[name] = struct.unpack_from("<I", reply, 8)[0] if reply else 0
        return self.atoms[name]

    def property(self, window, name, max_longs=1024):
        """(format, data bytes) of a property, or (0, b"") when it is missing."""
        seq = self._request(struct.pack("<BBHIIIII", 20, 0, 6, window, self.atom(name), 0, 0, max_longs))
        reply = self._reply(seq)
        if not reply:
            return 0, b""
        fmt = reply[1]
        count, = struct.unpack_from("<I", reply, 16)
        size = count * (fmt // 8)
        return fmt, reply[32:32 + size]

    def text_property(self, window, name):
        fmt, data = self.property(window, name)
        if fmt != 8:
            return None
        return data.decode("utf-8", "replace")

    def cardinals(self, window, name):
        fmt, data = self.property(window, name)
        if fmt != 32:
            return []
        return list(struct.unpack("<%dI" % (len(data) // 4), data))

    def children(self, window):
        reply = self._reply(self._request(struct.pack("<BxHI", 15, 2, window)))
        if not reply:
            return []
        n, = struct.unpack_from("<H", reply, 16)
        return list(struct.unpack_from("<%dI" % n, reply, 32))

    def attributes(self, window):
        """(map state, override redirect, class: 1 InputOutput, 2 InputOnly) or None."""
        reply = self._reply(self._request(struct.pack("<BxHI", 3, 2, window)))
        if not reply:
            return None
        return reply[26], reply[27], struct.unpack_from("<H", reply, 12)[0]

    def geometry(self, window):
        reply = self._reply(self._request(struct.pack("<BxHI", 14, 2, window)))
        if not reply:
            return None
        x, y, w, h = struct.unpack_from("<hhHH", reply, 12)
        return x, y, w, h

    def raise_window(self, window):
        self._request(struct.pack("<BxHIII", 12, 4, window, 0x40, 0))  # stack mode Above

    def move_resize(self, window, x, y, width, height):
        self._request(struct.pack("<BxHIIiiII", 12, 7, window, 0xF, x, y, width, height))

    def resizable(self, window):
        """False when the window's size hints fix its size (a window manager would not resize it)."""
        hints = self.cardinals(window, "WM_NORMAL_HINTS")
        if len(hints) < 9:
            return True
        flags = hints[0]
        return not (flags & 16 and flags & 32 and hints[5] == hints[7] and hints[6] == hints[8])

    def min_size(self, window):
        """The smallest size the window's hints allow, (1, 1) without hints."""
        hints = self.cardinals(window, "WM_NORMAL_HINTS")
        if len(hints) >= 7 and hints[0] & 16:
            return max(1, hints[5]), max(1, hints[6])
        return 1, 1

    def focus(self, window):
        self._request(struct.pack("<BBHII", 42, 2, 3, window, 0))

    def client_message(self, window, kind, values):
        data = list(values) + [0] * (5 - len(values))
        event = struct.pack("<BBHII5I", 33, 32, 0, window, self.atom(kind), *data)
        self._request(struct.pack("<BBHII", 25, 0, 11, window, 0) + event)

    # --- what the driver asks ---
    def windows(self):
        """The mapped top-level windows, bottom to top, with what is known of them."""
        out = []
        for wid in self.children(self.root):
            attrs = self.attributes(wid)
            if not attrs or attrs[0] != 2 or attrs[2] != 1:
                continue
            geo = self.geometry(wid)
            if not geo:
                continue
            w = Window()
            w.id = wid
            w.x, w.y, w.width, w.height = geo
            w.override = bool(attrs[1])
            w.name = self.text_property(wid, "_NET_WM_NAME")
            if w.name is None:
                w.name = self.text_property(wid, "WM_NAME")
            w.types = [self.atom_name(a) for a in self.cardinals(wid, "_NET_WM_WINDOW_TYPE")]
            w.role = self.text_property(wid, "WM_WINDOW_ROLE") or ""
            tf = self.cardinals(wid, "WM_TRANSIENT_FOR")
            w.transient_for = tf[0] if tf else 0
            out.append(w)
        return out

    def atom_name(self, atom):
        for name, value in self.atoms.items():
            if value == atom:
                return name
        reply = self._reply(self._request(struct.pack("<BxHI", 17, 2, atom)))
        if not reply:
            return ""
        n, = struct.unpack_from("<H", reply, 8)
        name = reply[32:32 + n].decode("latin-1")
        self.atoms[name] = atom
        return name

    def ping(self, window, timeout):
        """True when the client of the window answers a _NET_WM_PING within timeout seconds."""
        stamp = int(time.monotonic() * 1000) & 0x7FFFFFFF
        protocols = self.atom("WM_PROTOCOLS")
        ping = self.atom("_NET_WM_PING")
        self.client_message(window, "WM_PROTOCOLS", [ping, stamp, window])
        deadline = time.monotonic() + timeout
        pending, self.events = self.events, []
        while True:
            for msg in pending:
                if msg[0] & 0x7F == 33:
                    win, kind, d0, d1 = struct.unpack_from("<IIII", msg, 4)
                    if kind == protocols and d0 == ping and d1 == stamp:
                        return True
            try:
                kind, _, msg = self._message(deadline)
            except TimeoutError:
                return False
            if kind >= 2:
                self._note(msg)
            pending = [msg] if kind >= 2 else []

    def pointer_image(self):
        """The picture of the pointer shown now, through the XFIXES extension: (width, height, its pixels as 32-bit
        premultiplied ARGB words in this connection's byte order, least significant byte first)."""
        raw = b"XFIXES"
        reply = self._reply(self._request(struct.pack("<BxHHxx", 98, 2 + (len(raw) + _pad(len(raw))) // 4, len(raw)) +
                                          raw + b"\0" * _pad(len(raw))))
        if not reply or not reply[8]:
            raise XError("the display has no XFIXES extension")
        major = reply[9]
        # QueryVersion first: the server answers no other request of the extension before it.
        self._reply(self._request(struct.pack("<BBHII", major, 0, 3, 5, 0)))
        reply = self._reply(self._request(struct.pack("<BBH", major, 4, 1)))  # GetCursorImage
        if not reply:
            raise XError("the display does not show the pointer's picture")
        width, height = struct.unpack_from("<HH", reply, 12)
        return width, height, reply[32:32 + 4 * width * height]

    def ask_close(self, window):
        """The close request a window manager sends when the user closes a window."""
        self.client_message(window, "WM_PROTOCOLS", [self.atom("WM_DELETE_WINDOW"), 0])
        self.sync()

    def drain(self):
        """Drops the queued events (substructure notices of the root), noting the windows mapped."""
        self.events = []
        while True:
            ready, _, _ = select.select([self.sock], [], [], 0)
            if not ready and len(self.buffer) < 32:
                return
            try:
                kind, _, msg = self._message(time.monotonic() + 1)
            except TimeoutError:
                return
            if kind >= 2:
                self._note(msg)
