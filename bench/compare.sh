#!/usr/bin/env bash
# Times tolvek-cli against sox and ebook2cw, and the window's sine-tone command against
# tolvek-cli, in one run, each pair side by side; prints the ratios and the peak memory.
# Usage: bench/compare.sh   (BUILD=folder selects the build, RUNS=n the runs per short job)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD:-build}
case $build in /*) ;; *) build=$root/$build ;; esac
runs=${RUNS:-3}
cli=$build/cli/tolvek-cli
# Builds the real window offscreen, answers its save dialog with the path it is given and
# runs "Sinuston" for the tone of the sine pair below.
window_sine=$build/bench/window_sine

"$root/scripts/install-deps" compare
if [ ! -x "$cli" ]; then
    make -C "$root" --no-print-directory build BUILD="$build"
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/tolvek-compare.XXXXXX")
trap 'rm -rf "$work"' EXIT

# A deterministic book of English-like prose, about 112 KB: sentences of common words drawn
# by a fixed pseudo-random sequence, wrapped into lines, paragraphs between them.
make_book() {
    awk 'BEGIN {
        n = split("the of and to in a is that it was he for on are as with his they at be " \
                  "this from have or by one had not but what all were when we there can an " \
                  "your which their said if do will each about how up out them then she " \
                  "many some so these would other into has more her two like him see time " \
                  "could no make than first been its who now people my made over did down " \
                  "only way find use may water long little very after words called just " \
                  "where most know get through back much before go good new write our used " \
                  "me man too any day same right look think also around another came come " \
                  "work three word must because does part even place well such here take " \
                  "why things help put years different away again off went old number", w, " ")
        seed = 20260101; size = 0; line = ""
        while (size < 112 * 1024) {
            words = 6 + next_int(12)
            for (i = 1; i <= words; i++) {
                word = w[1 + next_int(n)]
                if (i == 1) word = toupper(substr(word, 1, 1)) substr(word, 2)
                if (i == words) word = word (next_int(8) == 0 ? "?" : ".")
                else if (next_int(14) == 0) word = word ","
                if (length(line) + 1 + length(word) > 72) { emit(line); line = word }
                else line = (line == "" ? word : line " " word)
            }
            if (next_int(6) == 0) { emit(line); emit(""); line = "" }
        }
        if (line != "") emit(line)
    }
    function next_int(limit) { seed = (seed * 16807) % 2147483647; return seed % limit }
    function emit(text) { print text; size += length(text) + 1 }'
}

# Runs a command count times; sets seconds (the fastest run) and peak_kib (the largest).
measure() {
    local count=$1
    shift
    seconds="" peak_kib=0
    for ((run = 0; run < count; run++)); do
        local start end kib
        start=$(date +%s%N)
        /usr/bin/time -f %M -o "$work/peak" "$@" >/dev/null 2>"$work/stderr" || {
            cat "$work/stderr" >&2
            return 1
        }
        end=$(date +%s%N)
        kib=$(tail -n 1 "$work/peak")
        local took=$(((end - start) / 1000))
        if [ -z "$seconds" ] || [ "$took" -lt "$seconds" ]; then seconds=$took; fi
        if [ "$kib" -gt "$peak_kib" ]; then peak_kib=$kib; fi
    done
    seconds=$(awk -v us="$seconds" 'BEGIN { printf "%.3f", us / 1e6 }')
}

row() { printf '%-34s %10s s %10s MiB\n' "$1" "$2" "$(awk -v k="$3" 'BEGIN { printf "%.1f", k / 1024 }')"; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }

printf '%-34s %12s %14s\n' "job" "time" "peak memory"

measure "$runs" "$cli" sine --seconds 100 --rate 22050 --pitch 2500 -o "$work/sine.wav"
cli_sine=$seconds
row "tolvek-cli sine 100 s 22050 Hz" "$seconds" "$peak_kib"
measure "$runs" sox -n -r 22050 -b 16 -c 1 "$work/sox.wav" synth 100 sine 2500
sox_sine=$seconds
row "sox synth 100 s 22050 Hz" "$seconds" "$peak_kib"
echo "  ratio tolvek-cli / sox: $(ratio "$cli_sine" "$sox_sine") (goal: at most 0.25)"

make_book >"$work/book.txt"
book_bytes=$(wc -c <"$work/book.txt")
# A sixteenth of the book first: its peak memory against the whole book's shows it is flat.
head -c $((book_bytes / 16)) "$work/book.txt" >"$work/chapter.txt"
measure 1 "$cli" text --tempo 100 --rate 11025 --no-progress -o "$work/chapter.wav" \
    "$work/chapter.txt"
row "tolvek-cli text, $((book_bytes / 16 / 1024)) KiB of it" "$seconds" "$peak_kib"
rm -f "$work/chapter.wav"
measure 1 "$cli" text --tempo 100 --rate 11025 --no-progress -o "$work/book.wav" "$work/book.txt"
cli_book=$seconds
row "tolvek-cli text, $((book_bytes / 1024)) KiB book" "$seconds" "$peak_kib"
book_wav_bytes=$(wc -c <"$work/book.wav")
rm -f "$work/book.wav"
# 20 words per minute of PARIS timing is the unit of 100 letters per minute: 60 ms.
measure 1 ebook2cw -O -w 20 -f 800 -s 11025 -o "$work/book_cw" "$work/book.txt"
ebook_book=$seconds
row "ebook2cw -O, the same book" "$seconds" "$peak_kib"
echo "  the book: $((book_wav_bytes / 1024 / 1024)) MiB of WAV," \
    "$(((book_wav_bytes - 44) / 2)) samples at 11025 Hz"
echo "  ratio tolvek-cli / ebook2cw: $(ratio "$cli_book" "$ebook_book") (goal: at most 0.1)"

if [ -x "$window_sine" ]; then
    # The command's own time, as the program reports it, beside the whole process's.
    measure "$runs" env QT_QPA_PLATFORM=offscreen "$window_sine" "$work/window.wav"
    process_seconds=$seconds
    command_seconds=""
    for ((run = 0; run < runs; run++)); do
        took=$(QT_QPA_PLATFORM=offscreen "$window_sine" "$work/window.wav" 2>/dev/null)
        command_seconds=$(awk -v a="$took" -v b="$command_seconds" \
            'BEGIN { printf "%.3f", (b == "" || a < b) ? a : b }')
    done
    row "window Sinuston 100 s 22050 Hz" "$command_seconds" "$peak_kib"
    echo "  the whole program, with Qt's start-up: $process_seconds s"
    echo "  ratio window / tolvek-cli: $(ratio "$command_seconds" "$cli_sine") (goal: at most 1.5)"
else
    echo "window Sinuston: skipped, $window_sine is not built"
fi

# The book as MP3 and as Ogg Vorbis, tolvek-cli against ebook2cw at the same speed, pitch and
# rate: time, peak memory and file size side by side. ebook2cw writes its default MP3
# (16 kbit/s) and, with -O, its Ogg; tolvek-cli its default quality.
compare_encoded_book() {
    local format cli_seconds cli_bytes cw_seconds cw_bytes
    local -a cw_flags
    for format in mp3 ogg; do
        cw_flags=()
        [ "$format" = ogg ] && cw_flags=(-O)
        measure 1 "$cli" text --tempo 100 --rate 11025 --no-progress -o "$work/book.$format" \
            "$work/book.txt"
        cli_seconds=$seconds
        cli_bytes=$(wc -c <"$work/book.$format")
        row "tolvek-cli text -o book.$format" "$seconds" "$peak_kib"
        rm -rf "$work/cw" && mkdir "$work/cw"
        measure 1 ebook2cw "${cw_flags[@]}" -w 20 -f 800 -s 11025 -o "$work/cw/book" \
            "$work/book.txt"
        cw_seconds=$seconds
        cw_bytes=$(cat "$work/cw"/* | wc -c)
        row "ebook2cw ${cw_flags[*]:-(MP3)}, the same book" "$seconds" "$peak_kib"
        echo "  sizes: tolvek-cli $((cli_bytes / 1024)) KiB, ebook2cw $((cw_bytes / 1024)) KiB"
        echo "  ratio tolvek-cli / ebook2cw: time $(ratio "$cli_seconds" "$cw_seconds")" \
            "(goal: at most 0.8), size $(ratio "$cli_bytes" "$cw_bytes") (goal: at most 1.25)"
        rm -rf "$work/cw" "$work/book.$format"
    done
}
compare_encoded_book
