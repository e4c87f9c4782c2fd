#!/usr/bin/env bash
# The reliability suite: several copies of the program on one catalogue, copies killed while
# they write, a full disk, bad files, heavy page icons, a flood of later starts, a catalogue
# shared through two network mounts, other users of the machine, a catalogue an ordinary user
# cannot write, the fuzz targets of the readers, and the tests of catalogues of over 100 MB,
# an untrusted change log and an export to a full disk. Each part prints its figure. It takes a few minutes and is not part of CI's
# run; run it by hand, as root (the cases of other users switch to "nobody"):
#   tests/reliability/run.sh [fuzz seconds per target, 60 by default]
set -euo pipefail
cd "$(dirname "$0")/../.."
fuzz_seconds=${1:-60}

cmake -S . -B build/reliability -G Ninja -DCMAKE_BUILD_TYPE=Release -DTREVALIA_BENCHMARKS=OFF >/dev/null
cmake --build build/reliability --target reliability_copy >/dev/null
copy=build/reliability/tests/reliability/reliability_copy
export QT_QPA_PLATFORM=offscreen
work=$(mktemp -d)
# The cases run as "nobody" reach their folders through this one.
chmod 755 "$work"
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
trap 'umount "$work/full" 2>/dev/null; chmod -R u+w "$work"; rm -rf "$work"' EXIT

# Copies starting together on no file: every acknowledged link must be in the file.
for copies in 2 4; do
    lost=0 errors=0 failed_tries=0
    for try in $(seq 1 100); do
        folder="$work/race-$copies-$try"
        mkdir -p "$folder"
        pids=()
        for c in $(seq 1 "$copies"); do
            "$copy" start "$folder" 20 >"$folder/out-$c" 2>/dev/null &
            pids+=($!)
        done
        wait "${pids[@]}"
        acknowledged=$(cat "$folder"/out-* | awk '/^acknowledged/ {s += $2} END {print s + 0}')
        shown=$(cat "$folder"/out-* | awk '/^acknowledged/ {s += $4} END {print s + 0}')
        stored=$("$copy" check "$folder" | awk '{print $4}')
        try_lost=$((acknowledged - stored))
        lost=$((lost + try_lost))
        errors=$((errors + shown))
        [ "$try_lost" -ne 0 ] || [ "$shown" -ne 0 ] && failed_tries=$((failed_tries + 1))
        rm -rf "$folder"
    done
    echo "race: $copies copies starting together on no file, 100 tries: $lost links lost, $errors errors shown, $failed_tries tries with either"
done

# Two copies inserting and editing 10,000 links each at once.
folder="$work/churn"
mkdir -p "$folder"
"$copy" start "$folder" 0 >/dev/null 2>&1
"$copy" churn "$folder" PRIMERA 10000 >"$folder/a" 2>/dev/null &
first=$!
"$copy" churn "$folder" SEGUNDA 10000 >"$folder/b" 2>/dev/null &
second=$!
wait $first $second
inserted=$(awk '{s += $2} END {print s}' "$folder/a" "$folder/b")
edited=$(awk '{s += $4} END {print s}' "$folder/a" "$folder/b")
read -r _ integrity _ links _ _ _ stored_edited < <("$copy" check "$folder" "")
echo "churn: 2 copies x 10,000 links inserted and edited at once: $((inserted - links)) links lost, $((edited - stored_edited)) updates lost (integrity $integrity)"

# A copy killed at random points during a 50,000-link import.
bad_checks=0 missing=0
for kill in $(seq 1 20); do
    folder="$work/kill-$kill"
    mkdir -p "$folder"
    "$copy" import "$folder" 50000 >"$folder/out" 2>/dev/null &
    pid=$!
    sleep "0.$((RANDOM % 9 + 1))$((RANDOM % 10))"
    kill -9 "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    committed=$(awk '/^committed/ {n = $2} END {print n + 0}' "$folder/out")
    read -r _ integrity _ links _ < <("$copy" check "$folder" "")
    [ "$integrity" = ok ] || bad_checks=$((bad_checks + 1))
    [ "$links" -ge "$committed" ] || missing=$((missing + committed - links))
    rm -rf "$folder"
done
echo "kill: 20 kills during a 50,000-link import: $bad_checks failed integrity checks, $missing committed links missing"

# Small disks of their own (tmpfs), where this machine lets root mount them.
small_disk() {
    mkdir -p "$1"
    [ "$(id -u)" = 0 ] && mount -t tmpfs -o "size=$2" tmpfs "$1" 2>/dev/null
}

# A full disk during saves; where no disk can be mounted, SQLite's page limit stands for it.
folder="$work/full"
if small_disk "$folder" 8m; then
    echo "full disk: $("$copy" fulldisk "$folder" 2>/dev/null)"
    umount "$folder"
else
    echo "full disk (page limit standing for it): $("$copy" fulldisk "$folder" limit 2>/dev/null)"
fi

# Tests of CTest whose cases belong here too, each printing its result and time: the erase,
# the deletion of a group and the upgrade of a catalogue of over 164 MB; the change log
# missing, renamed, emptied and rewritten under a running list, compared with the statement;
# an export to a full disk (root only: it mounts a small disk).
cmake --build build/reliability --target main_tests >/dev/null
build/reliability/tests/main/main_tests \
    --gtest_filter='LargeCatalogue.*:MissingOrUntrusted/LogTampering.*:MainWindow.AnExportThatCannotBeWritten*' 2>/dev/null |
    sed -n 's/^\[ *\(OK\|FAILED\|SKIPPED\) *\] \(.*\)/\2: \1/p'

# Page icons far larger than any page's: the import ends at once, and stops when asked.
mkdir -p "$work/heavy"
"$copy" heavyicons "$work/heavy" 2>/dev/null

# 3,000 starts asking for a new link while the running copy's editor is open.
runtime="$work/newlinks-runtime"
mkdir -m 700 "$runtime" "$work/newlinks"
"$copy" newlinks "$runtime" "$work/newlinks/" 20 >"$work/newlinks.out" 2>/dev/null &
server=$!
sleep 3
asked=$("$copy" ask "$runtime" "$work/newlinks/Trevalia.abs" 3000 2>/dev/null)
wait $server
echo "new links: $asked; $(tail -1 "$work/newlinks.out")"

# Bad files: what the user sees, and whether the file was touched.
echo "bad files:"
"$copy" badfiles "$work/bad" 2>/dev/null | sed 's/^/  /'

# One catalogue written through two mounts of one folder, standing for two machines: sshfs
# over loopback, whose locks stay on each mount.
two_mounts() {
    command -v sshfs >/dev/null && command -v sshd >/dev/null && [ -e /dev/fuse ] || return 1
    local ssh="$work/ssh" server_pid
    mkdir -p "$ssh/share" "$ssh/a" "$ssh/b" /run/sshd
    ssh-keygen -q -t ed25519 -N "" -f "$ssh/key" >/dev/null && ssh-keygen -q -t ed25519 -N "" -f "$ssh/host" >/dev/null
    printf 'Port 2299\nListenAddress 127.0.0.1\nHostKey %s/host\nAuthorizedKeysFile %s/key.pub\nPermitRootLogin yes\nStrictModes no\nPasswordAuthentication no\nSubsystem sftp internal-sftp\nPidFile %s/sshd.pid\n' \
        "$ssh" "$ssh" "$ssh" >"$ssh/config"
    /usr/sbin/sshd -f "$ssh/config" || return 1
    sleep 1
    for mount in a b; do
        sshfs -p 2299 -o IdentityFile="$ssh/key",StrictHostKeyChecking=no,UserKnownHostsFile=/dev/null \
            "root@127.0.0.1:$ssh/share" "$ssh/$mount" || { kill "$(cat "$ssh/sshd.pid")"; return 1; }
    done
    "$copy" start "$ssh/a/" 0 >/dev/null 2>&1
    "$copy" churn "$ssh/a/" PRIMERA 4000 >"$ssh/out-a" 2>/dev/null &
    first=$!
    "$copy" churn "$ssh/b/" SEGUNDA 4000 >"$ssh/out-b" 2>/dev/null &
    second=$!
    wait $first $second
    inserted=$(awk '{s += $2} END {print s}' "$ssh/out-a" "$ssh/out-b")
    read -r _ integrity _ links _ < <("$copy" check "$ssh/share/" "")
    fusermount -u "$ssh/a"; fusermount -u "$ssh/b"
    kill "$(cat "$ssh/sshd.pid")"
    malformed=0
    [ "$integrity" = ok ] || malformed=1
    echo "two mounts: 2 mounts x 4,000 writes: lost $((inserted - links)), malformed $malformed (integrity $integrity)"
}
two_mounts || echo "two mounts: skipped: cannot mount (needs sshfs, sshd and /dev/fuse)"

# Another user's copy listening where this user's copy would look, and ten starts.
if command -v setpriv >/dev/null && [ "$(id -u)" = 0 ]; then
    shared="$work/shared-runtime"
    mkdir -m 1777 "$shared"
    setpriv --reuid=65534 --regid=65534 --clear-groups "$copy" instance "$shared" /datos/Trevalia.abs 30 >/dev/null 2>&1 &
    other=$!
    sleep 2
    started=0
    for try in $(seq 1 10); do
        answer=$("$copy" instance "$shared" /datos/Trevalia.abs 0 2>/dev/null)
        [ "$answer" = started ] && started=$((started + 1))
    done
    kill "$other" 2>/dev/null || true
    echo "other user's socket: starts $started of 10"
else
    echo "other user's socket: skipped: needs root and setpriv"
fi

# Two starts at the same moment: exactly one window each time.
single=0
for try in $(seq 1 10); do
    runtime="$work/runtime-$try"
    mkdir -m 700 "$runtime"
    "$copy" instance "$runtime" /datos/Trevalia.abs 3 >"$runtime/a" 2>/dev/null &
    a=$!
    "$copy" instance "$runtime" /datos/Trevalia.abs 3 >"$runtime/b" 2>/dev/null &
    b=$!
    wait $a $b
    [ "$(cat "$runtime/a" "$runtime/b" | grep -c '^started')" = 1 ] && single=$((single + 1))
done
echo "two starts at once: 10 tries, one window in $single"

# A catalogue in a folder an ordinary user cannot write, opened by that user.
if command -v setpriv >/dev/null && [ "$(id -u)" = 0 ]; then
    folder="$work/readonly"
    mkdir -p "$folder"
    "$copy" start "$folder/" 5 >/dev/null 2>&1
    chmod 555 "$folder"
    answer=$(setpriv --reuid=65534 --regid=65534 --clear-groups "$copy" readonly "$folder/" 2>/dev/null)
    opened=0
    case "$answer" in "links 5 readonly yes"*) opened=1 ;; esac
    echo "read-only folder as an ordinary user: opens for reading $opened of 1 ($answer)"
    chmod 755 "$folder"
else
    echo "read-only folder as an ordinary user: skipped: needs root and setpriv"
fi

tests/fuzz/run.sh "$fuzz_seconds"
