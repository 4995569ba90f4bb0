#!/usr/bin/python3
"""A file system in memory that forgets, at a crash, whatever was never made durable.

It keeps two layers. The live layer is what programs see while they run. The durable layer is what
a disk that lost its power would still hold, under the strictest reading of POSIX:

- a file's content and size become durable only at fsync/fdatasync of that file, or at a sync;
- a folder's entries (create, mkdir, unlink, rmdir, rename, link, symlink) become durable only at
  fsync of that folder, or at a sync; a rename becomes durable as a whole, on either folder's fsync.

Every mutating or syncing request is numbered. Once armed with K, the file system performs the
K-th such request and then crashes: it answers EIO to everything until told to recover, and then
shows the durable layer alone (a file whose entry is durable but whose content never was shows its
last durable content, or nothing).

The kernel forwards neither sync(2) nor syncfs(2) to a FUSE server, so programs under test run with
a small preload library that writes "sync" to the control file after the real call. The control
file, "/.powerloss", is not listed in the root folder; writing to it runs commands:

  reset      forget everything: an empty root, durable, nothing armed
  settle     make everything durable without counting it (to set up a job's starting tree)
  arm K      start numbering at 0 and crash after the K-th request (0: never)
  sync       a sync(2) or syncfs(2) of a program under test: counted, makes everything durable
  recover    drop what is not durable and answer again

Reading it answers JSON: {"count", "crashed", "syncs" (numbers of the syncing requests), "ops"
(one line per numbered request)}.

Usage: plfs.py MOUNTPOINT
"""

import errno
import json
import os
import signal
import stat
import sys
import time

import pyfuse3
import trio

CONTROL_NAME = b".powerloss"
CONTROL_INODE = 2


class Node:
    __slots__ = ("ino", "mode", "data", "entries", "target", "parent", "name", "mtime")

    def __init__(self, ino, mode, parent=None, name=b""):
        self.ino = ino
        self.mode = mode
        self.data = bytearray()
        self.entries = {} if stat.S_ISDIR(mode) else None
        self.target = b""
        self.parent = parent
        self.name = name
        self.mtime = time.time_ns()


class PowerLossFs(pyfuse3.Operations):
    def __init__(self):
        super().__init__()
        self.reset()

    # ---- the two layers ---------------------------------------------------------------------

    def reset(self):
        self.next_ino = CONTROL_INODE + 1
        root = Node(pyfuse3.ROOT_INODE, stat.S_IFDIR | 0o755)
        self.nodes = {root.ino: root}
        # What survives a crash: each file's content, each folder's entries. A node's kind, mode
        # and link target are fixed when it is made and kept in `kinds`.
        self.kinds = {root.ino: (root.mode, b"")}
        self.durable_data = {}
        self.durable_entries = {root.ino: {}}
        # Folder changes not yet durable, in order: (folders touched, change to the durable layer).
        self.pending = []
        self.crash_at = 0
        self.count = 0
        self.crashed = False
        self.ops = []
        self.syncs = []
        self.append_handles = set()

    def settle(self):
        for change in self.pending:
            change[1]()
        self.pending = []
        for node in self.nodes.values():
            if node.entries is None and stat.S_ISREG(node.mode):
                self.durable_data[node.ino] = bytes(node.data)

    def recover(self):
        old = self.nodes
        self.nodes = {}
        self.pending = []
        self.append_handles = set()

        def rebuild(ino, parent, name):
            mode, target = self.kinds[ino]
            node = self.nodes.get(ino)
            if node is None:
                node = Node(ino, mode, parent, name)
                node.target = target
                node.mtime = old[ino].mtime if ino in old else time.time_ns()
                self.nodes[ino] = node
                if stat.S_ISDIR(mode):
                    for child_name, child in self.durable_entries.get(ino, {}).items():
                        node.entries[child_name] = rebuild(child, node, child_name).ino
                elif stat.S_ISREG(mode):
                    node.data = bytearray(self.durable_data.get(ino, b""))
            return node

        rebuild(pyfuse3.ROOT_INODE, None, b"")
        self.crashed = False
        self.crash_at = 0

    def durable_folder(self, ino):
        return self.durable_entries.setdefault(ino, {})

    def note_change(self, folders, change):
        self.pending.append((frozenset(folders), change))

    def sync_folder(self, ino):
        keep = []
        for change in self.pending:
            if ino in change[0]:
                change[1]()
            else:
                keep.append(change)
        self.pending = keep

    # ---- numbering and crashing -------------------------------------------------------------

    def check_alive(self):
        if self.crashed:
            raise pyfuse3.FUSEError(errno.EIO)

    def counted(self, description, syncing=False):
        """Numbers one mutating or syncing request after it was performed."""
        self.count += 1
        self.ops.append(f"{self.count}: {description}")
        if syncing:
            self.syncs.append(self.count)
        if self.crash_at and self.count >= self.crash_at:
            self.crashed = True

    def path_of(self, node):
        parts = []
        while node is not None and node.ino != pyfuse3.ROOT_INODE:
            parts.append(node.name.decode(errors="replace"))
            node = node.parent
        return "/" + "/".join(reversed(parts))

    def child_path(self, parent, name):
        base = self.path_of(parent)
        return (base.rstrip("/") + "/" + name.decode(errors="replace")) or "/"

    # ---- the control file -------------------------------------------------------------------

    def control(self, text):
        for line in text.decode().splitlines():
            words = line.split()
            if not words:
                continue
            if words[0] == "reset":
                self.reset()
            elif words[0] == "settle":
                self.settle()
            elif words[0] == "arm":
                self.count = 0
                self.ops = []
                self.syncs = []
                self.crash_at = int(words[1])
            elif words[0] == "sync":
                if self.crashed:
                    raise pyfuse3.FUSEError(errno.EIO)
                self.settle()
                self.counted("sync", syncing=True)
            elif words[0] == "recover":
                self.recover()
            else:
                raise pyfuse3.FUSEError(errno.EINVAL)

    def status(self):
        return json.dumps(
            {"count": self.count, "crashed": self.crashed, "syncs": self.syncs, "ops": self.ops}
        ).encode()

    # ---- attributes -------------------------------------------------------------------------

    def node(self, ino):
        node = self.nodes.get(ino)
        if node is None:
            raise pyfuse3.FUSEError(errno.ENOENT)
        return node

    def attributes(self, node):
        attr = pyfuse3.EntryAttributes()
        attr.st_ino = node.ino
        attr.generation = 0
        attr.entry_timeout = 0
        attr.attr_timeout = 0
        attr.st_mode = node.mode
        attr.st_nlink = 1
        attr.st_uid = os.getuid()
        attr.st_gid = os.getgid()
        attr.st_rdev = 0
        if stat.S_ISLNK(node.mode):
            attr.st_size = len(node.target)
        elif node.entries is not None:
            attr.st_size = 0
        else:
            attr.st_size = len(node.data)
        attr.st_blksize = 4096
        attr.st_blocks = (attr.st_size + 511) // 512
        attr.st_atime_ns = attr.st_ctime_ns = attr.st_mtime_ns = node.mtime
        return attr

    def control_attributes(self):
        node = Node(CONTROL_INODE, stat.S_IFREG | 0o666)
        return self.attributes(node)

    async def lookup(self, parent_inode, name, ctx=None):
        if parent_inode == pyfuse3.ROOT_INODE and name == CONTROL_NAME:
            return self.control_attributes()
        self.check_alive()
        parent = self.node(parent_inode)
        if name == b".":
            return self.attributes(parent)
        if name == b"..":
            return self.attributes(parent.parent or parent)
        if parent.entries is None or name not in parent.entries:
            raise pyfuse3.FUSEError(errno.ENOENT)
        return self.attributes(self.nodes[parent.entries[name]])

    async def getattr(self, inode, ctx=None):
        if inode == CONTROL_INODE:
            return self.control_attributes()
        self.check_alive()
        return self.attributes(self.node(inode))

    async def setattr(self, inode, attr, fields, fh, ctx):
        if inode == CONTROL_INODE:
            return self.control_attributes()
        self.check_alive()
        node = self.node(inode)
        if fields.update_size:
            size = attr.st_size
            if size < len(node.data):
                del node.data[size:]
            else:
                node.data.extend(bytes(size - len(node.data)))
        if fields.update_mode:
            node.mode = stat.S_IFMT(node.mode) | stat.S_IMODE(attr.st_mode)
            self.kinds[node.ino] = (node.mode, node.target)
        if fields.update_mtime:
            node.mtime = attr.st_mtime_ns
        self.counted(f"setattr {self.path_of(node)}")
        return self.attributes(node)

    async def statfs(self, ctx):
        data = pyfuse3.StatvfsData()
        data.f_bsize = data.f_frsize = 4096
        data.f_blocks = data.f_bfree = data.f_bavail = 1 << 20
        data.f_files = data.f_ffree = data.f_favail = 1 << 20
        data.f_namemax = 255
        return data

    # ---- folders ----------------------------------------------------------------------------

    async def opendir(self, inode, ctx):
        self.check_alive()
        if self.node(inode).entries is None:
            raise pyfuse3.FUSEError(errno.ENOTDIR)
        return inode

    async def readdir(self, fh, start_id, token):
        self.check_alive()
        node = self.node(fh)
        names = sorted(node.entries)
        for index in range(start_id, len(names)):
            child = self.nodes[node.entries[names[index]]]
            if not pyfuse3.readdir_reply(token, names[index], self.attributes(child), index + 1):
                return

    async def releasedir(self, fh):
        pass

    async def fsyncdir(self, fh, datasync):
        self.check_alive()
        node = self.node(fh)
        self.sync_folder(node.ino)
        self.counted(f"fsync folder {self.path_of(node)}", syncing=True)

    def make(self, parent_inode, name, mode, target=b""):
        self.check_alive()
        parent = self.node(parent_inode)
        if parent.entries is None:
            raise pyfuse3.FUSEError(errno.ENOTDIR)
        if name in parent.entries or (parent.ino == pyfuse3.ROOT_INODE and name == CONTROL_NAME):
            raise pyfuse3.FUSEError(errno.EEXIST)
        if len(name) > 255:
            raise pyfuse3.FUSEError(errno.ENAMETOOLONG)
        node = Node(self.next_ino, mode, parent, name)
        node.target = target
        self.next_ino += 1
        self.nodes[node.ino] = node
        self.kinds[node.ino] = (mode, target)
        parent.entries[name] = node.ino
        parent.mtime = time.time_ns()
        self.note_change(
            {parent.ino},
            lambda: self.durable_folder(parent.ino).__setitem__(name, node.ino),
        )
        return parent, node

    async def mkdir(self, parent_inode, name, mode, ctx):
        parent, node = self.make(parent_inode, name, stat.S_IFDIR | stat.S_IMODE(mode))
        self.counted(f"mkdir {self.child_path(parent, name)}")
        return self.attributes(node)

    async def symlink(self, parent_inode, name, target, ctx):
        parent, node = self.make(parent_inode, name, stat.S_IFLNK | 0o777, target)
        self.counted(f"symlink {self.child_path(parent, name)}")
        return self.attributes(node)

    async def readlink(self, inode, ctx):
        self.check_alive()
        return self.node(inode).target

    async def link(self, inode, new_parent_inode, new_name, ctx):
        self.check_alive()
        node = self.node(inode)
        parent = self.node(new_parent_inode)
        if new_name in parent.entries:
            raise pyfuse3.FUSEError(errno.EEXIST)
        parent.entries[new_name] = node.ino
        self.note_change(
            {parent.ino},
            lambda: self.durable_folder(parent.ino).__setitem__(new_name, node.ino),
        )
        self.counted(f"link {self.child_path(parent, new_name)}")
        return self.attributes(node)

    def remove(self, parent_inode, name, folder):
        self.check_alive()
        parent = self.node(parent_inode)
        if parent.entries is None or name not in parent.entries:
            raise pyfuse3.FUSEError(errno.ENOENT)
        node = self.nodes[parent.entries[name]]
        if folder and node.entries is None:
            raise pyfuse3.FUSEError(errno.ENOTDIR)
        if not folder and node.entries is not None:
            raise pyfuse3.FUSEError(errno.EISDIR)
        if folder and node.entries:
            raise pyfuse3.FUSEError(errno.ENOTEMPTY)
        path = self.child_path(parent, name)
        del parent.entries[name]
        parent.mtime = time.time_ns()

        def change():
            entries = self.durable_folder(parent.ino)
            if entries.get(name) == node.ino:
                del entries[name]

        self.note_change({parent.ino}, change)
        return path

    async def unlink(self, parent_inode, name, ctx):
        self.counted(f"unlink {self.remove(parent_inode, name, False)}")

    async def rmdir(self, parent_inode, name, ctx):
        self.counted(f"rmdir {self.remove(parent_inode, name, True)}")

    async def rename(self, parent_inode_old, name_old, parent_inode_new, name_new, flags, ctx):
        self.check_alive()
        old_parent = self.node(parent_inode_old)
        new_parent = self.node(parent_inode_new)
        if name_old not in old_parent.entries:
            raise pyfuse3.FUSEError(errno.ENOENT)
        if flags & pyfuse3.RENAME_EXCHANGE:
            raise pyfuse3.FUSEError(errno.EINVAL)
        node = self.nodes[old_parent.entries[name_old]]
        replaced = new_parent.entries.get(name_new)
        if replaced is not None:
            if flags & pyfuse3.RENAME_NOREPLACE:
                raise pyfuse3.FUSEError(errno.EEXIST)
            replaced_node = self.nodes[replaced]
            if replaced_node.entries is not None:
                if node.entries is None:
                    raise pyfuse3.FUSEError(errno.EISDIR)
                if replaced_node.entries:
                    raise pyfuse3.FUSEError(errno.ENOTEMPTY)
            elif node.entries is not None:
                raise pyfuse3.FUSEError(errno.ENOTDIR)
        description = (
            f"rename {self.child_path(old_parent, name_old)} -> "
            f"{self.child_path(new_parent, name_new)}"
        )
        del old_parent.entries[name_old]
        new_parent.entries[name_new] = node.ino
        node.parent = new_parent
        node.name = name_new

        def change():
            source = self.durable_folder(old_parent.ino)
            if source.get(name_old) == node.ino:
                del source[name_old]
            self.durable_folder(new_parent.ino)[name_new] = node.ino

        self.note_change({old_parent.ino, new_parent.ino}, change)
        self.counted(description)

    # ---- files ------------------------------------------------------------------------------

    def file_info(self, fh):
        info = pyfuse3.FileInfo(fh=fh)
        info.direct_io = True
        info.keep_cache = False
        return info

    async def open(self, inode, flags, ctx):
        if inode == CONTROL_INODE:
            # Handles of the control file live far above any inode number, which are reused after
            # a reset.
            self.control_handles = getattr(self, "control_handles", 0) + 1
            handle = (1 << 48) + self.control_handles
            self.control_reads = getattr(self, "control_reads", {})
            self.control_reads[handle] = self.status()
            return self.file_info(handle)
        self.check_alive()
        node = self.node(inode)
        if node.entries is not None:
            raise pyfuse3.FUSEError(errno.EISDIR)
        if flags & os.O_APPEND:
            self.append_handles.add(inode)
        return self.file_info(inode)

    async def create(self, parent_inode, name, mode, flags, ctx):
        parent, node = self.make(parent_inode, name, stat.S_IFREG | stat.S_IMODE(mode))
        self.counted(f"create {self.child_path(parent, name)}")
        if flags & os.O_APPEND:
            self.append_handles.add(node.ino)
        return self.file_info(node.ino), self.attributes(node)

    async def read(self, fh, off, size):
        reads = getattr(self, "control_reads", {})
        if fh in reads:
            return reads[fh][off : off + size]
        self.check_alive()
        return bytes(self.node(fh).data[off : off + size])

    async def write(self, fh, off, buf):
        reads = getattr(self, "control_reads", {})
        if fh in reads:
            self.control(buf)
            return len(buf)
        self.check_alive()
        node = self.node(fh)
        if fh in self.append_handles:
            off = len(node.data)
        if off > len(node.data):
            node.data.extend(bytes(off - len(node.data)))
        node.data[off : off + len(buf)] = buf
        node.mtime = time.time_ns()
        self.counted(f"write {self.path_of(node)} [{off}, {off + len(buf)})")
        return len(buf)

    async def flush(self, fh):
        pass

    async def release(self, fh):
        getattr(self, "control_reads", {}).pop(fh, None)

    async def fsync(self, fh, datasync):
        if fh in getattr(self, "control_reads", {}):
            return
        self.check_alive()
        node = self.node(fh)
        self.durable_data[node.ino] = bytes(node.data)
        self.counted(f"fsync {self.path_of(node)}", syncing=True)

    async def forget(self, inode_list):
        pass


def main():
    mountpoint = sys.argv[1]
    operations = PowerLossFs()
    options = set(pyfuse3.default_options)
    options.discard("default_permissions")
    options.add("fsname=powerloss")
    pyfuse3.init(operations, mountpoint, options)
    signal.signal(signal.SIGTERM, lambda *_: pyfuse3.terminate())
    try:
        trio.run(pyfuse3.main)
    finally:
        pyfuse3.close(unmount=True)


if __name__ == "__main__":
    main()
