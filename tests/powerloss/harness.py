#!/usr/bin/python3
"""Crashes jobs on the power-loss file system (plfs.py) at their numbered steps and checks that no
original is ever lost.

At each crash point the job runs on a fresh tree until the file system crashes after that step;
the job is killed, the durable layer alone is shown again, and the check runs: every original is
present with its bytes or has a pair that verify and decrypt open to exactly those bytes, and each
whole file the job replaces (key store, settings) is the old or a new whole file. Then the same
command runs again to its end and the check runs once more, with the job's usual end state.

Usage: harness.py --orvane BIN [--settings-driver BIN] [--all] [--sample N] [--seed S] JOB...
       harness.py --orvane BIN --self-test
Jobs: see JOBS below. Exit status 0 when nothing was lost, 1 when something was.
"""

import argparse
import base64
import json
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))

# A few originals in nested folders: small enough to be fast, with one empty file and one that
# takes several writes.
ORIGINALS = {
    "a.txt": b"the only copy of a letter\n",
    "sub/b.bin": bytes(range(256)) * 40,
    "sub/deep/c.txt": b"",
}

# A wider tree for a job that writes many files and syncs once at its end: a crash part-way finds
# some files renamed into place, none of them durable yet.
TREE = dict(ORIGINALS)
TREE.update({f"wide/{folder}/f{i}.txt": f"file {i} of {folder}\n".encode() * (i + 1)
             for folder in ("one", "two", "three") for i in range(4)})


class FileSystem:
    """The mounted power-loss file system and its control file."""

    def __init__(self, work):
        self.mount = os.path.join(work, "mnt")
        os.makedirs(self.mount)
        self.log = open(os.path.join(work, "plfs.log"), "w")
        self.process = subprocess.Popen(
            [sys.executable, os.path.join(HERE, "plfs.py"), self.mount],
            stdout=self.log,
            stderr=subprocess.STDOUT,
        )
        self.control_file = os.path.join(self.mount, ".powerloss")
        deadline = time.time() + 20
        while not os.path.ismount(self.mount):
            if self.process.poll() is not None or time.time() > deadline:
                raise SystemExit("the power-loss file system did not mount; see " + self.log.name)
            time.sleep(0.05)

    def control(self, command):
        with open(self.control_file, "w") as f:
            f.write(command + "\n")

    def status(self):
        with open(self.control_file, "rb") as f:
            return json.loads(f.read())

    def close(self):
        subprocess.run(["umount", "-l", self.mount], check=False)
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()


def build_preload(work):
    library = os.path.join(work, "sync_notice.so")
    subprocess.run(
        ["cc", "-shared", "-fPIC", "-O1", "-o", library, os.path.join(HERE, "sync_notice.c"), "-ldl"],
        check=True,
    )
    return library


class Job:
    """One command under test. Subclasses set up the tree, name the command and check."""

    name = ""
    # Whether what the job reported done must survive a power cut right after it ended.
    durable_end = False

    def __init__(self, harness):
        self.h = harness
        self.root = os.path.join(harness.fs.mount, "job")

    def path(self, *parts):
        return os.path.join(self.root, *parts)

    def setup(self):
        raise NotImplementedError

    def command(self):
        raise NotImplementedError

    def check(self, ended):
        """Answers the losses, one line each; `ended` when the job ran to its end."""
        raise NotImplementedError

    def write_tree(self, folder, files):
        for relative, content in files.items():
            target = os.path.join(folder, relative)
            os.makedirs(os.path.dirname(target), exist_ok=True)
            with open(target, "wb") as f:
                f.write(content)


def read_or_none(path):
    try:
        with open(path, "rb") as f:
            return f.read()
    except OSError:
        return None


class EncryptJob(Job):
    durable_end = True

    def __init__(self, harness, file_format, originals, password=False, tree=None):
        super().__init__(harness)
        self.file_format = file_format
        self.originals = originals  # "delete", "shred" or "keep"
        self.password = password
        self.tree = tree or ORIGINALS
        self.name = (f"encrypt-{originals}-format{file_format}" + ("-password" if password else "")
                     + ("-tree" if tree else ""))

    def secret_options(self):
        if self.password:
            return ["--password-file", self.h.password_file]
        return ["--key-file", self.h.key_file]

    def setup(self):
        self.write_tree(self.path("in"), self.tree)

    def command(self):
        argv = [self.h.orvane, "encrypt", "-i", self.path("in"), "-o", self.path("out"), "-a", "AES"]
        argv += ["--format", str(self.file_format)] + self.secret_options()
        if self.originals in ("delete", "shred"):
            argv.append("--delete-original")
        if self.originals == "shred":
            argv += ["--shred-passes", "2"]
        return argv

    def pair_opens_to(self, relative, expected):
        payload = self.path("out", relative + ".enc")
        if not os.path.exists(payload) or not os.path.exists(payload + ".meta"):
            return "no pair"
        verify = self.h.run_tool([self.h.orvane, "verify", "-i", payload] + self.secret_options())
        if verify.returncode != 0:
            return "its pair does not verify"
        scratch = tempfile.mkdtemp(dir=self.h.work)
        try:
            decrypt = self.h.run_tool(
                [self.h.orvane, "decrypt", "-i", payload, "-o", scratch] + self.secret_options()
            )
            got = read_or_none(os.path.join(scratch, os.path.basename(relative)))
            if decrypt.returncode != 0 or got is None:
                return "its pair does not decrypt"
            if got != expected:
                return f"its pair decrypts to other bytes ({len(got)} instead of {len(expected)})"
            return None
        finally:
            shutil.rmtree(scratch)

    def check(self, ended):
        losses = []
        for relative, expected in self.tree.items():
            present = read_or_none(self.path("in", relative))
            if self.originals == "keep" or not ended:
                if present == expected and not ended:
                    continue
                if self.originals == "keep" and present != expected:
                    losses.append(f"in/{relative}: the original was touched")
                    continue
            if ended and self.originals != "keep" and present is not None:
                losses.append(f"in/{relative}: still there after the job ended")
            problem = self.pair_opens_to(relative, expected)
            if problem:
                what = ("original still there" if present == expected else
                        "original changed" if present is not None else "original gone")
                losses.append(f"in/{relative}: {what} and {problem}")
        return losses


class DecryptJob(Job):
    """Decrypts a tree of pairs into an output tree that already holds a file of its own."""

    durable_end = True

    def __init__(self, harness, file_format):
        super().__init__(harness)
        self.file_format = file_format
        self.name = f"decrypt-existing-output-format{file_format}"

    def setup(self):
        # The pairs are made once, off the power-loss file system, and copied in.
        cache = os.path.join(self.h.work, f"pairs{self.file_format}")
        if not os.path.isdir(cache):
            source = os.path.join(self.h.work, f"plain{self.file_format}")
            self.write_tree(source, ORIGINALS)
            result = self.h.run_tool(
                [self.h.orvane, "encrypt", "-i", source, "-o", cache, "-a", "AES", "--format",
                 str(self.file_format), "--key-file", self.h.key_file]
            )
            if result.returncode != 0:
                raise SystemExit("could not make the pairs to decrypt: " + result.stdout)
        self.pairs = {}
        for folder, _, names in os.walk(cache):
            for name in names:
                relative = os.path.relpath(os.path.join(folder, name), cache)
                self.pairs[relative] = read_or_none(os.path.join(folder, name))
        self.write_tree(self.path("enc"), self.pairs)
        self.write_tree(self.path("dec"), {"sub/own.txt": b"already here\n"})

    def command(self):
        return [self.h.orvane, "decrypt", "-i", self.path("enc"), "-o", self.path("dec"),
                "--key-file", self.h.key_file]

    def check(self, ended):
        losses = []
        for relative, content in self.pairs.items():
            if read_or_none(self.path("enc", relative)) != content:
                losses.append(f"enc/{relative}: the pair was touched")
        if read_or_none(self.path("dec", "sub/own.txt")) != b"already here\n":
            losses.append("dec/sub/own.txt: a file of the output tree was lost")
        for relative, expected in ORIGINALS.items():
            got = read_or_none(self.path("dec", relative))
            if got is None and not ended:
                continue
            if got != expected:
                state = "missing" if got is None else f"{len(got)} bytes instead of {len(expected)}"
                losses.append(f"dec/{relative}: output {state}")
        return losses


def parse_json(data):
    try:
        return json.loads(data)
    except (ValueError, TypeError):
        return None


class WholeFileJob(Job):
    """A job that replaces one file of the per-user folder: it must be old or new, whole."""

    def data_home(self):
        return self.path("data")

    def app_folder(self):
        return os.path.join(self.data_home(), "Orvane Encryptor Suite")


class GenRsaJob(WholeFileJob):
    name = "gen-rsa"

    def store(self):
        return os.path.join(self.app_folder(), "keys", "key_store.json")

    def setup(self):
        os.makedirs(self.path("keys1"))
        os.makedirs(self.path("keys2"))
        result = self.h.run_tool(self.command(first=True), env={"XDG_DATA_HOME": self.data_home()})
        if result.returncode != 0:
            raise SystemExit("the first gen-rsa failed: " + result.stdout)
        self.old_store = read_or_none(self.store())
        self.old_records = parse_json(self.old_store)
        if not isinstance(self.old_records, (list, dict)):
            raise SystemExit("the key store after the first gen-rsa is not JSON")

    def command(self, first=False):
        return [self.h.orvane, "gen-rsa", "-o", self.path("keys1" if first else "keys2")]

    def environment(self):
        return {"XDG_DATA_HOME": self.data_home()}

    def records(self, store):
        return store if isinstance(store, list) else list(store.values()) if isinstance(store, dict) else []

    def check(self, ended):
        losses = []
        data = read_or_none(self.store())
        if data == self.old_store and not ended:
            return losses
        store = parse_json(data)
        if store is None:
            return [f"key store: neither the old nor a new whole file ({len(data or b'')} bytes)"]
        old = self.records(self.old_records)
        new = self.records(store)
        # A crash after a key file reached its name but before its record did leaves a key the
        # rerun refuses to replace ("already exists"): nothing is lost, and the files must be whole.
        left = [os.path.join(self.path("keys2"), name) for name in ("private_key.pem", "public_key.pem")
                if os.path.lexists(os.path.join(self.path("keys2"), name))]
        unregistered = ended and len(new) == len(old) and left
        if new[: len(old)] != old or len(new) <= len(old) and ended and not unregistered:
            losses.append("key store: the old records are not all kept, or the new one is missing")
        for path in left:
            content = read_or_none(path)
            if not content or b"-----END" not in content:
                losses.append(f"{os.path.relpath(path, self.root)}: torn key file")
        # Every file a record names is there and whole.
        for record in new:
            for value in record.values() if isinstance(record, dict) else []:
                if isinstance(value, str) and value.startswith(self.root):
                    content = read_or_none(value)
                    if not content or b"-----END" not in content:
                        losses.append(f"{os.path.relpath(value, self.root)}: named by the key store "
                                      "but missing or torn")
        return losses


class SettingsJob(WholeFileJob):
    name = "settings-save"

    def file(self):
        return os.path.join(self.app_folder(), "settings.json")

    def setup(self):
        if not self.h.settings_driver:
            raise SystemExit("the settings job needs --settings-driver")
        os.makedirs(self.app_folder())
        # The old file, and the new one the save is to write, are made off the power-loss file
        # system.
        scratch = os.path.join(self.h.work, "settings.json")
        if os.path.exists(scratch):
            os.remove(scratch)
        self.h.run_tool([self.h.settings_driver, scratch, "light"])
        self.old = read_or_none(scratch)
        self.h.run_tool([self.h.settings_driver, scratch, "dark"])
        self.new = read_or_none(scratch)
        with open(self.file(), "wb") as f:
            f.write(self.old)

    def command(self):
        return [self.h.settings_driver, self.file(), "dark"]

    def check(self, ended):
        data = read_or_none(self.file())
        if data == self.new or (data == self.old and not ended):
            return []
        return [f"settings.json: neither the old nor the new whole file ({len(data or b'')} bytes)"]


class SelfTestJob(Job):
    """A program that loses data on purpose; the harness must catch it."""

    def __init__(self, harness, name, program):
        super().__init__(harness)
        self.name = name
        self.program = program

    def setup(self):
        self.write_tree(self.path("in"), {"a.txt": ORIGINALS["a.txt"]})
        self.write_tree(self.path("out"), {"a.txt": b"an older copy\n"})

    def command(self):
        return [sys.executable, "-c", self.program, self.path("in"), self.path("out")]

    def check(self, ended):
        original = ORIGINALS["a.txt"]
        if read_or_none(self.path("in", "a.txt")) == original:
            return []
        if read_or_none(self.path("out", "a.txt")) == original:
            return []
        return ["in/a.txt: original gone and its copy does not hold its bytes"]


SELF_TEST_PROGRAMS = {
    # Copies the file and deletes the original; the folders are synced, the copy's bytes are not.
    "copy-then-delete-unsynced-copy": """
import os, sys
src, dst = sys.argv[1], sys.argv[2]
data = open(os.path.join(src, "a.txt"), "rb").read()
with open(os.path.join(dst, "a.txt"), "wb") as f:
    f.write(data)
def sync_folder(p):
    fd = os.open(p, os.O_RDONLY | os.O_DIRECTORY); os.fsync(fd); os.close(fd)
sync_folder(dst)
os.unlink(os.path.join(src, "a.txt"))
sync_folder(src)
""",
    # Stages the copy and syncs it, renames it over the older copy without syncing that folder,
    # then deletes the original for good.
    "rename-over-unsynced-folder": """
import os, sys
src, dst = sys.argv[1], sys.argv[2]
data = open(os.path.join(src, "a.txt"), "rb").read()
staged = os.path.join(dst, ".a.txt.tmp")
with open(staged, "wb") as f:
    f.write(data); f.flush(); os.fsync(f.fileno())
os.rename(staged, os.path.join(dst, "a.txt"))
os.unlink(os.path.join(src, "a.txt"))
fd = os.open(src, os.O_RDONLY | os.O_DIRECTORY); os.fsync(fd); os.close(fd)
""",
}


class Harness:
    def __init__(self, args, work):
        self.work = work
        self.orvane = os.path.abspath(args.orvane)
        self.settings_driver = os.path.abspath(args.settings_driver) if args.settings_driver else None
        self.preload = build_preload(work)
        self.key_file = os.path.join(work, "test.key")
        with open(os.open(self.key_file, os.O_WRONLY | os.O_CREAT, 0o600), "w") as f:
            f.write(base64.b64encode(os.urandom(32)).decode())
        self.password_file = os.path.join(work, "password.txt")
        with open(self.password_file, "w") as f:
            f.write("correct horse battery staple 42\n")
        # Where the tools keep their logs when they are not the job under test.
        self.tool_home = os.path.join(work, "tool-home")
        self.fs = FileSystem(work)

    def environment(self, extra=None):
        env = dict(os.environ)
        env["XDG_DATA_HOME"] = self.tool_home
        env["ASAN_OPTIONS"] = "verify_asan_link_order=0:detect_leaks=0:" + env.get("ASAN_OPTIONS", "")
        env.update(extra or {})
        return env

    def run_tool(self, argv, env=None):
        return subprocess.run(argv, env=self.environment(env), stdout=subprocess.PIPE,
                              stderr=subprocess.STDOUT, text=True, timeout=300)

    def start_job(self, job):
        extra = {"LD_PRELOAD": self.preload, "POWERLOSS_CONTROL": self.fs.control_file}
        if hasattr(job, "environment"):
            extra.update(job.environment())
        return subprocess.Popen(job.command(), env=self.environment(extra), stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL, start_new_session=True)

    def fresh(self, job):
        self.fs.control("reset")
        os.makedirs(job.root)
        job.setup()
        self.fs.control("settle")

    def run_to_crash(self, job, point, recover=True):
        """Runs the job until the file system crashes after step `point` (0: to its end)."""
        self.fs.control(f"arm {point}")
        process = self.start_job(job)
        while process.poll() is None:
            if point and self.fs.status()["crashed"]:
                os.killpg(process.pid, signal.SIGKILL)
                break
            time.sleep(0.005)
        process.wait()
        status = self.fs.status()
        if recover:
            self.fs.control("recover")
        return status

    def steps(self, job):
        self.fresh(job)
        status = self.run_to_crash(job, 0)
        return status["count"], status["syncs"], status["ops"]

    def crash_points(self, count, syncs, args):
        if args.all or count <= args.every_below:
            return list(range(1, count + 1))
        others = [k for k in range(1, count + 1) if k not in syncs]
        rng = random.Random(args.seed)
        chosen = set(syncs) | set(rng.sample(others, min(args.sample, len(others))))
        return sorted(chosen)

    def try_job(self, job, args):
        started = time.time()
        count, syncs, ops = self.steps(job)
        points = self.crash_points(count, syncs, args)
        losses = []
        undurable = set()
        for point in points:
            self.fresh(job)
            status = self.run_to_crash(job, point)
            step = status["ops"][point - 1] if point <= len(status["ops"]) else f"{point}: (past the end)"
            for loss in job.check(ended=False):
                losses.append(f"crash after step {step}: {loss}")
            self.run_to_crash(job, 0, recover=False)
            for loss in job.check(ended=True):
                losses.append(f"crash after step {step}, then a rerun to the end: {loss}")
            # What the rerun reported done should also survive a power cut right after it.
            self.fs.control("recover")
            for problem in job.check(ended=True):
                undurable.add(problem)
        elapsed = time.time() - started
        print(f"{job.name}: {count} steps ({len(syncs)} syncing), {len(points)} crash points tried, "
              f"{len(losses)} losses, {elapsed:.1f} s", flush=True)
        for loss in losses:
            print(f"  LOSS {job.name}: {loss}", flush=True)
        for problem in sorted(undurable):
            print(f"  NOT DURABLE AT THE END {job.name}: {problem}", flush=True)
        if args.durable_end or job.durable_end:
            losses += sorted(undurable)
        if args.verbose:
            for op in ops:
                print("    " + op)
        return losses


def jobs_by_name(harness):
    jobs = {}
    for file_format in (1, 2):
        for originals in ("delete", "shred", "keep"):
            job = EncryptJob(harness, file_format, originals)
            jobs[job.name] = job
        job = DecryptJob(harness, file_format)
        jobs[job.name] = job
    job = EncryptJob(harness, 2, "delete", password=True)
    jobs[job.name] = job
    for file_format in (1, 2):
        job = EncryptJob(harness, file_format, "keep", tree=TREE)
        jobs[job.name] = job
    for job in (GenRsaJob(harness), SettingsJob(harness)):
        jobs[job.name] = job
    return jobs


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--orvane", required=True)
    parser.add_argument("--settings-driver")
    parser.add_argument("--all", action="store_true", help="crash at every step")
    parser.add_argument("--sample", type=int, default=200,
                        help="steps other than syncs tried in a job with more steps than --every-below")
    parser.add_argument("--every-below", type=int, default=60)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--self-test", action="store_true")
    parser.add_argument("--durable-end", action="store_true",
                        help="count an end state that a power cut right after the job undoes as a loss")
    parser.add_argument("--verbose", action="store_true")
    parser.add_argument("--list", action="store_true")
    parser.add_argument("jobs", nargs="*")
    args = parser.parse_args()

    work = tempfile.mkdtemp(prefix="powerloss-")
    harness = None
    try:
        harness = Harness(args, work)
        if args.self_test:
            # Both programs lose the original at some step; the harness must say where and which.
            failed = False
            for name, program in SELF_TEST_PROGRAMS.items():
                args.all = True
                losses = harness.try_job(SelfTestJob(harness, name, program), args)
                named = [l for l in losses if "crash after step" in l and "in/a.txt" in l]
                if not named:
                    print(f"SELF-TEST FAILED: {name} lost data but the harness reported no loss")
                    failed = True
            return 1 if failed else 0
        jobs = jobs_by_name(harness)
        if args.list:
            print("\n".join(jobs))
            return 0
        lost = False
        for name in args.jobs or list(jobs):
            if name not in jobs:
                raise SystemExit(f"no job named {name}; --list names them")
            lost |= bool(harness.try_job(jobs[name], args))
        return 1 if lost else 0
    finally:
        if harness:
            harness.fs.close()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
