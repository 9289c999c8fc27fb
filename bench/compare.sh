#!/usr/bin/env bash
# Times tolvek-cli against sox, ebook2cw and the disk itself (dd writing the same bytes), and
# the window's sine-tone command against tolvek-cli, in one run, each pair side by side;
# prints the ratios of the medians and the peak memory.
# Usage: bench/compare.sh   (BUILD=folder selects the build, RUNS=n the runs per short job,
# BOOK_RUNS=n the interleaved runs of the book and of dd, SINE_ONLY=1 stops after the sine
# tones, PART_LINES=n the lines of the book keyed into MP3 and Ogg against ebook2cw (default 12,
# a few minutes of sound), WHOLE_BOOK=1 the whole book there instead, ENCODED_ONLY=1 only that
# comparison and the encoders' pairs, BAND_ONLY=1 only the band conditions against the clean
# text, PAIRS_ONLY=1 only the encoders' pairs, PAIR_LINES=n the lines keyed for them (default
# 60, about half an hour of sound), PAIR_RUNS=n their runs)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD:-build}
case $build in /*) ;; *) build=$root/$build ;; esac
runs=${RUNS:-5}
book_runs=${BOOK_RUNS:-3}
cli=$build/cli/tolvek-cli
# Builds the real window offscreen, answers its save dialog with the path it is given and
# runs "Sinuston" for the tone of the sine pair below.
window_sine=$build/bench/window_sine

if [ "${BAND_ONLY:-0}" = 1 ]; then
    "$root/scripts/install-deps" time
else
    "$root/scripts/install-deps" compare
fi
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

# Runs a command once; sets took_us (wall-clock microseconds), cpu_us (its user and system
# time) and kib (its peak memory). The clock is the shell's own, so that no process started to
# read it counts in the time.
run_once() {
    local start end
    start=${EPOCHREALTIME/[.,]/}
    /usr/bin/time -f '%M %U %S' -o "$work/peak" "$@" >/dev/null 2>"$work/stderr" || {
        cat "$work/stderr" >&2
        return 1
    }
    end=${EPOCHREALTIME/[.,]/}
    took_us=$((end - start))
    read -r kib user_seconds system_seconds < <(tail -n 1 "$work/peak")
    cpu_us=$(awk -v u="$user_seconds" -v s="$system_seconds" 'BEGIN { printf "%d", (u + s) * 1e6 }')
}

# The median of microsecond counts, in seconds.
median_seconds() {
    printf '%s\n' "$@" | sort -n | awk '{ t[NR] = $1 }
        END { m = NR % 2 ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2; printf "%.3f", m / 1e6 }'
}

# Runs a command count times; sets seconds and cpu_seconds (the medians) and peak_kib (the
# largest).
measure() {
    local count=$1
    shift
    local times=() cpu_times=()
    peak_kib=0
    for ((run = 0; run < count; run++)); do
        run_once "$@" || return 1
        times+=("$took_us")
        cpu_times+=("$cpu_us")
        if [ "$kib" -gt "$peak_kib" ]; then peak_kib=$kib; fi
    done
    seconds=$(median_seconds "${times[@]}")
    cpu_seconds=$(median_seconds "${cpu_times[@]}")
}

row() { printf '%-34s %10s s %10s MiB\n' "$1" "$2" "$(awk -v k="$3" 'BEGIN { printf "%.1f", k / 1024 }')"; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }

# The band conditions against the clean text: the book's first 62 lines (30 minutes of sound
# at --wpm 20) into a WAV file at 11025 Hz, with and without --noise 6 --bandwidth 500, by
# turns; the medians of RUNS runs each.
band_pair() {
    head -n 62 "$work/book.txt" >"$work/band.txt"
    local clean=() noisy=() clean_cpu=() noisy_cpu=()
    for ((run = 0; run < runs; run++)); do
        run_once "$cli" text --wpm 20 --rate 11025 --no-progress -o "$work/band.wav" "$work/band.txt"
        clean+=("$took_us")
        clean_cpu+=("$cpu_us")
        run_once "$cli" text --wpm 20 --rate 11025 --no-progress --noise 6 --bandwidth 500 \
            --seed 1 -o "$work/band.wav" "$work/band.txt"
        noisy+=("$took_us")
        noisy_cpu+=("$cpu_us")
    done
    local samples=$((($(wc -c <"$work/band.wav") - 44) / 2))
    rm -f "$work/band.wav"
    local c n cc nc
    c=$(median_seconds "${clean[@]}") n=$(median_seconds "${noisy[@]}")
    cc=$(median_seconds "${clean_cpu[@]}") nc=$(median_seconds "${noisy_cpu[@]}")
    printf '%-34s %10s s %10s s CPU\n' "tolvek-cli text, 30 min, clean" "$c" "$cc"
    printf '%-34s %10s s %10s s CPU\n' "the same, --noise 6 --bandwidth 500" "$n" "$nc"
    echo "  $samples samples at 11025 Hz; ratio noisy / clean: $(ratio "$n" "$c") (goal: at most" \
        "3.0), by CPU time $(ratio "$nc" "$cc"); the band stage's CPU time a sample:" \
        "$(awk -v n="$nc" -v c="$cc" -v s="$samples" 'BEGIN { printf "%.1f", (n - c) / s * 1e9 }') ns"
}

# The encoders at their own pace, on the cores there are: one MP3 file under a band's noise
# (no silence to cut in) with --jobs 1, 2, 4, ... up to the cores (goal: at most 1.3 / N of the
# one-core time on N free cores), beside the same noisy text into a WAV (the keyer and the
# band alone, which no core count shortens); and one Ogg Vorbis file against oggenc encoding
# the same samples from a WAV at the same quality (goal: at most 1.05). The runs of each pair
# alternate; the medians count. The load is printed before and after: on a busy machine the
# cores are not free, and the ratios say little.
pair_row() { printf '%-44s %8s s\n' "$1" "$2"; }
encoder_pairs() {
    local lines=${PAIR_LINES:-60} pair_runs=${PAIR_RUNS:-3} cores jobs run
    cores=$(nproc)
    head -n "$lines" "$work/book.txt" >"$work/pair.txt"
    local keyed=(--wpm 20 --spacing standard --ramp 5 --pitch 800 --rate 11025 --no-progress)
    local noisy=("${keyed[@]}" --noise 6 --seed 1)
    echo
    echo "Encoders' pairs: $lines lines ($(wc -c <"$work/pair.txt") bytes), $cores cores," \
        "load average $(cut -d ' ' -f 1-3 /proc/loadavg)"
    "$cli" text "${noisy[@]}" -o "$work/pair.wav" "$work/pair.txt"
    echo "  $((($(wc -c <"$work/pair.wav") - 44) / 2)) samples at 11025 Hz"
    local job_list=(1)
    for ((jobs = 2; jobs <= cores; jobs *= 2)); do job_list+=("$jobs"); done
    [ "${job_list[-1]}" = "$cores" ] || job_list+=("$cores")
    declare -A pair_times
    for ((run = 0; run < pair_runs; run++)); do
        run_once "$cli" text "${noisy[@]}" -o "$work/pair-noisy.wav" "$work/pair.txt"
        pair_times[wav]+="$took_us "
        for jobs in "${job_list[@]}"; do
            run_once "$cli" text "${noisy[@]}" --jobs "$jobs" -o "$work/pair.mp3" "$work/pair.txt"
            pair_times[mp3_$jobs]+="$took_us "
        done
    done
    local wav_seconds one_seconds seconds
    # shellcheck disable=SC2086
    wav_seconds=$(median_seconds ${pair_times[wav]})
    # shellcheck disable=SC2086
    one_seconds=$(median_seconds ${pair_times[mp3_1]})
    pair_row "tolvek-cli --noise 6 -o .wav" "$wav_seconds"
    for jobs in "${job_list[@]}"; do
        # shellcheck disable=SC2086
        seconds=$(median_seconds ${pair_times[mp3_$jobs]})
        pair_row "tolvek-cli --noise 6 --jobs $jobs -o .mp3" "$seconds"
        [ "$jobs" = 1 ] || echo "  --jobs $jobs / --jobs 1: $(ratio "$seconds" "$one_seconds")" \
            "(goal: at most $(awk -v n="$jobs" 'BEGIN { printf "%.3f", 1.3 / n }'))"
    done
    # The default quality 1 is libsndfile's Vorbis quality 0.19, oggenc's -q 1.9.
    "$cli" text "${keyed[@]}" -o "$work/pair.wav" "$work/pair.txt"
    local ours=() theirs=()
    for ((run = 0; run < pair_runs; run++)); do
        run_once "$cli" text "${keyed[@]}" -o "$work/pair.ogg" "$work/pair.txt"
        ours+=("$took_us")
        run_once oggenc -Q -q 1.9 -o "$work/pair-oggenc.ogg" "$work/pair.wav"
        theirs+=("$took_us")
    done
    local ours_seconds theirs_seconds
    ours_seconds=$(median_seconds "${ours[@]}")
    theirs_seconds=$(median_seconds "${theirs[@]}")
    pair_row "tolvek-cli -o .ogg" "$ours_seconds"
    pair_row "oggenc -q 1.9, the same samples" "$theirs_seconds"
    echo "  tolvek-cli / oggenc: $(ratio "$ours_seconds" "$theirs_seconds") (goal: at most 1.05);" \
        "sizes $(wc -c <"$work/pair.ogg") and $(wc -c <"$work/pair-oggenc.ogg") bytes"
    echo "  load average at the end: $(cut -d ' ' -f 1-3 /proc/loadavg)"
    rm -f "$work"/pair*
}

# Timings on a shared machine are only as good as its load.
echo "load average at the start: $(cut -d ' ' -f 1-3 /proc/loadavg), $(nproc) cores"
make_book >"$work/book.txt"
book_bytes=$(wc -c <"$work/book.txt")
if [ "${BAND_ONLY:-0}" = 1 ]; then
    band_pair
    exit 0
fi
if [ "${PAIRS_ONLY:-0}" = 1 ]; then
    encoder_pairs
    exit 0
fi
if [ "${ENCODED_ONLY:-0}" != 1 ]; then
printf '%-34s %12s %14s\n' "job" "time" "peak memory"

# The longest tone at three rates: its cost per sample must not grow with the rate.
for rate in 22050 192000 1000000; do
    measure "$runs" "$cli" sine --seconds 100 --rate "$rate" --pitch 2500 -o "$work/sine.wav"
    cli_seconds=$seconds cli_cpu=$cpu_seconds
    [ "$rate" = 22050 ] && cli_sine=$seconds
    row "tolvek-cli sine 100 s $rate Hz" "$seconds" "$peak_kib"
    measure "$runs" sox -n -r "$rate" -b 16 -c 1 "$work/sox.wav" synth 100 sine 2500
    row "sox synth 100 s $rate Hz" "$seconds" "$peak_kib"
    sox_seconds=$seconds
    echo "  ratio tolvek-cli / sox: $(ratio "$cli_seconds" "$sox_seconds") (goal: at most 0.10);" \
        "by CPU time $(ratio "$cli_cpu" "$cpu_seconds") ($cli_cpu s against $cpu_seconds s)"
    # The disk's own floor: as many bytes written and synced as the command line does.
    measure "$runs" dd if=/dev/zero of="$work/dd.bin" bs=256K count=$((2 * 100 * rate + 44)) \
        iflag=count_bytes conv=fsync status=none
    echo "  dd writing and syncing as many bytes: $seconds s, $(ratio "$seconds" "$sox_seconds") × sox"
    rm -f "$work/dd.bin"
    echo "  tolvek-cli's time per sample: $(awk -v s="$cli_seconds" -v r="$rate" \
        'BEGIN { printf "%.2f", s / (100 * r) * 1e9 }') ns, by CPU time $(awk -v s="$cli_cpu" \
        -v r="$rate" 'BEGIN { printf "%.2f", s / (100 * r) * 1e9 }') ns"
    rm -f "$work/sine.wav" "$work/sox.wav"
done
if [ -n "${SINE_ONLY:-}" ]; then
    exit 0
fi

# A sixteenth of the book first: its peak memory against the whole book's shows it is flat.
head -c $((book_bytes / 16)) "$work/book.txt" >"$work/chapter.txt"
measure 1 "$cli" text --tempo 100 --rate 11025 --no-progress -o "$work/chapter.wav" \
    "$work/chapter.txt"
chapter_kib=$peak_kib
row "tolvek-cli text, $((book_bytes / 16 / 1024)) KiB of it" "$seconds" "$peak_kib"
rm -f "$work/chapter.wav"
# The book and dd writing as many bytes with 256 KiB writes into the same folder, by turns.
# Each starts after a pause, so that the kernel has let go of the file removed before it (a
# writer that follows at once pays for that).
book_times=() dd_times=() book_kib=0
for ((run = 0; run < book_runs; run++)); do
    sleep 2
    run_once "$cli" text --tempo 100 --rate 11025 --no-progress -o "$work/book.wav" \
        "$work/book.txt"
    book_times+=("$took_us")
    if [ "$kib" -gt "$book_kib" ]; then book_kib=$kib; fi
    book_wav_bytes=$(wc -c <"$work/book.wav")
    rm -f "$work/book.wav"
    sleep 2
    run_once dd if=/dev/zero of="$work/dd.bin" bs=256K count="$book_wav_bytes" \
        iflag=count_bytes status=none
    dd_times+=("$took_us")
    rm -f "$work/dd.bin"
done
cli_book=$(median_seconds "${book_times[@]}")
dd_book=$(median_seconds "${dd_times[@]}")
row "tolvek-cli text, $((book_bytes / 1024)) KiB book" "$cli_book" "$book_kib"
row "dd bs=256K, as many bytes" "$dd_book" "$kib"
echo "  the book: $((book_wav_bytes / 1024 / 1024)) MiB of WAV," \
    "$(((book_wav_bytes - 44) / 2)) samples at 11025 Hz; medians of $book_runs runs by turns"
echo "  ratio tolvek-cli / dd: $(ratio "$cli_book" "$dd_book") (goal: at most 2.0)"
echo "  peak memory of the text job: $(awk -v k="$chapter_kib" 'BEGIN { printf "%.1f", k / 1024 }')" \
    "MiB for a sixteenth, $(awk -v k="$book_kib" 'BEGIN { printf "%.1f", k / 1024 }') MiB for" \
    "the book (goal: flat, at most 8 MiB)"
# 20 words per minute of PARIS timing is the unit of 100 letters per minute: 60 ms.
measure 1 ebook2cw -O -w 20 -f 800 -s 11025 -o "$work/book_cw" "$work/book.txt"
ebook_book=$seconds
row "ebook2cw -O, the same book" "$seconds" "$peak_kib"
echo "  ratio tolvek-cli / ebook2cw: $(ratio "$cli_book" "$ebook_book") (goal: at most 0.02)"

if [ -x "$window_sine" ]; then
    # The command's own time, as the program reports it, beside the whole process's.
    measure "$runs" env QT_QPA_PLATFORM=offscreen "$window_sine" "$work/window.wav"
    process_seconds=$seconds
    command_times=()
    for ((run = 0; run < runs; run++)); do
        took=$(QT_QPA_PLATFORM=offscreen "$window_sine" "$work/window.wav" 2>/dev/null)
        command_times+=("$(awk -v s="$took" 'BEGIN { printf "%d", s * 1e6 }')")
    done
    command_seconds=$(median_seconds "${command_times[@]}")
    row "window Sinuston 100 s 22050 Hz" "$command_seconds" "$peak_kib"
    echo "  the whole program, with Qt's start-up: $process_seconds s"
    echo "  ratio window / tolvek-cli: $(ratio "$command_seconds" "$cli_sine") (goal: at most 1.5)"
else
    echo "window Sinuston: skipped, $window_sine is not built"
fi
band_pair
fi  # ENCODED_ONLY

# MP3 and Ogg Vorbis against ebook2cw at the same timing: `--wpm 20 --spacing standard` keys
# PARIS timing as ebook2cw -w 20 does (-p: no <BT> at paragraphs, which tolvek-cli does not
# key), so both sound files are equally long; the table shows that they are. A part of the book
# by default (PART_LINES lines, a few minutes of sound), the whole book with WHOLE_BOOK=1.
# Each job runs once, side by side, with its wall-clock time, CPU time (user and system, which
# the load inflates less), peak memory and file size; the chaptered rows show what --jobs gains
# when every CHAPTER line begins a new file.
part_lines=${PART_LINES:-12}
if [ "${WHOLE_BOOK:-0}" = 1 ]; then
    cp "$work/book.txt" "$work/part.txt"
else
    head -n "$part_lines" "$work/book.txt" >"$work/part.txt"
fi
# The same text with a chapter line before every third line.
awk 'NR % 3 == 1 { print "CHAPTER " (NR + 2) / 3 } { print }' "$work/part.txt" >"$work/chapters.txt"
cores=$(nproc)

# Runs a command once; sets wall, cpu (seconds) and kib (its peak memory).
run_timed() {
    /usr/bin/time -f '%e %U %S %M' -o "$work/times" "$@" >/dev/null 2>"$work/stderr" || {
        cat "$work/stderr" >&2
        return 1
    }
    read -r wall user system kib <"$work/times"
    cpu=$(awk -v u="$user" -v s="$system" 'BEGIN { printf "%.2f", u + s }')
}

# The seconds of sound in the files given, decoded by the format's own decoder.
sound_seconds() {
    local total=0 file seconds
    for file in "$@"; do
        case $file in
            *.mp3) mpg123 -q -w "$work/decoded.wav" "$file" 2>/dev/null ;;
            *.ogg) oggdec -Q -o "$work/decoded.wav" "$file" ;;
        esac
        seconds=$(soxi -D "$work/decoded.wav")
        total=$(awk -v t="$total" -v s="$seconds" 'BEGIN { printf "%.1f", t + s }')
    done
    rm -f "$work/decoded.wav"
    echo "$total"
}

declare -A wall_of cpu_of size_of
table_row() {  # name, then the files it wrote
    local name=$1
    shift
    local bytes
    bytes=$(cat "$@" | wc -c)
    wall_of[$name]=$wall cpu_of[$name]=$cpu size_of[$name]=$bytes
    printf '| `%s` | %s s | %s s | %s MiB | %s KiB | %s s |\n' "$name" "$wall" "$cpu" \
        "$(awk -v k="$kib" 'BEGIN { printf "%.1f", k / 1024 }')" "$((bytes / 1024))" \
        "$(sound_seconds "$@")"
}

echo
echo "MP3 and Ogg against ebook2cw: $(wc -l <"$work/part.txt") lines ($(wc -c <"$work/part.txt") bytes)," \
    "$cores cores, load average $(cut -d ' ' -f 1-3 /proc/loadavg)"
echo
echo "| job | time | CPU time | peak memory | size | sound |"
echo "|---|---|---|---|---|---|"
# ebook2cw lets every element rise and fall over 50 samples; --ramp 5 (55 samples at 11025 Hz)
# is nearly its sound: the hard keying of the default costs Vorbis about a fifth more bits.
timing=(--wpm 20 --spacing standard --ramp 5 --pitch 800 --rate 11025 --no-progress)
for format in mp3 ogg; do
    cw_flags=(-w 20 -f 800 -s 11025 -p)
    [ "$format" = ogg ] && cw_flags+=(-O)
    rm -rf "$work/out" && mkdir "$work/out"
    run_timed "$cli" text "${timing[@]}" -o "$work/out/part.$format" "$work/part.txt"
    table_row "tolvek-cli text -o part.$format" "$work/out/part.$format"
    rm -rf "$work/out" && mkdir "$work/out"
    run_timed ebook2cw "${cw_flags[@]}" -c - -o "$work/out/part" "$work/part.txt"
    table_row "ebook2cw ${cw_flags[*]}" "$work/out"/*
    for jobs in 1 "$cores"; do
        rm -rf "$work/out" && mkdir "$work/out"
        run_timed "$cli" text "${timing[@]}" --chapter CHAPTER --jobs "$jobs" \
            -o "$work/out/chapters.$format" "$work/chapters.txt"
        table_row "tolvek-cli text --chapter CHAPTER --jobs $jobs, $format" "$work/out"/*
    done
    rm -rf "$work/out" && mkdir "$work/out"
    run_timed ebook2cw "${cw_flags[@]}" -o "$work/out/chapter" "$work/chapters.txt"
    table_row "ebook2cw ${cw_flags[*]}, chapters" "$work/out"/*
done
rm -rf "$work/out"
echo
for format in mp3 ogg; do
    cw="ebook2cw -w 20 -f 800 -s 11025 -p"
    [ "$format" = ogg ] && cw="$cw -O"
    echo "$format: tolvek-cli / ebook2cw: time $(ratio "${wall_of[tolvek-cli text -o part.$format]}" "${wall_of[$cw]}")" \
        "(goal: at most 0.5), size $(ratio "${size_of[tolvek-cli text -o part.$format]}" "${size_of[$cw]}")" \
        "(goal: at most 1.0), CPU time $(ratio "${cpu_of[tolvek-cli text -o part.$format]}" "${cpu_of[$cw]}")" \
        "(goal: at most 1.0); chapters, --jobs $cores against --jobs 1: time" \
        "$(ratio "${wall_of[tolvek-cli text --chapter CHAPTER --jobs $cores, $format]}" \
            "${wall_of[tolvek-cli text --chapter CHAPTER --jobs 1, $format]}")"
done
encoder_pairs
