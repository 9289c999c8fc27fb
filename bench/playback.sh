#!/usr/bin/env bash
# Runs the playback benchmark against a PulseAudio server of its own, with a null sink at
# 8000 Hz, in a temporary folder that is its home and runtime folder; as root too.
# Usage: bench/playback.sh [BUILD_FOLDER]
set -euo pipefail

build=${1:-${BUILD:-build}}
folder=$(mktemp -d "${TMPDIR:-/tmp}/tolvek-playback.XXXXXX")
export HOME=$folder XDG_RUNTIME_DIR=$folder PULSE_SERVER=unix:$folder/native
pulseaudio -n --daemonize=no --exit-idle-time=-1 --disallow-exit --use-pid-file=no \
    --disable-shm=yes -L "module-null-sink sink_name=null rate=8000 channels=1 format=s16le norewinds=1" \
    -L "module-native-protocol-unix auth-anonymous=1 socket=$folder/native" \
    >"$folder/server.log" 2>&1 &
server=$!
trap 'kill "$server"; wait "$server" 2>/dev/null; rm -rf "$folder"' EXIT
for _ in $(seq 300); do
    pactl info >/dev/null 2>&1 && break
    sleep 0.1
done
"$build/bench/playback_bench" "${@:2}"
