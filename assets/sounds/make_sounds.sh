#!/usr/bin/env bash
# Writes every ".mp3" of the resource manifest into the resource directory.
#   make_sounds.sh MANIFEST OUT_DIR
# Names without lower-case letters are voice lines: their words are spoken (Festival's HTS
# voice, pitched up for a young bright voice; espeak-ng if Festival fails). Every other name
# is a sound effect synthesised with sox below; "music.mp3" is a short loop. A file that is
# already newer than this script is kept, so rebuilds only make what is missing.
# Every sound leaves at one loudness (EBU R128, measured with ffmpeg): voice lines and
# effects at -16 LUFS, the music at -20, true peaks at most -1 dBTP.
set -euo pipefail

script="$(readlink -f "$0")"
rate=44100
export SOX_OPTS="-V1 -R"  # only errors on the console; noise and dither seeded, so a build repeats

# Words to speak for a file name, where the name's spelling would be read wrongly.
spoken_words() {
    local words="$1"
    words="${words//NECKLESS/necklace}"
    words="${words//FOOT WARE/footwear}"
    words="${words//PREETY/pretty}"
    words="${words//LIPS STICK/lipstick}"
    words="${words//GOOD 1/good one}"
    words="${words//EYE BROWS/eyebrows}"
    words="${words//MOONBLOOM/moon bloom}"
    words="${words//HMM /hmm, }"
    words="${words//AW I /aww, I }"
    words="${words//WOW /wow, }"
    words="$(tr '[:upper:]' '[:lower:]' <<<"$words" | sed 's/[ ,]*$//')"
    printf '%s!\n' "$words"
}

speak() {  # speak WORDS OUT_WAV
    local tmp="$2.raw.wav"
    printf '%s\n' "$1" >"$2.txt"
    if ! text2wave -eval "(voice_cmu_us_slt_arctic_hts)" "$2.txt" -o "$tmp" 2>/dev/null; then
        espeak-ng -v en+f3 -p 70 -s 150 -w "$tmp" "$1"
    fi
    sox "$tmp" -r "$rate" -c 1 "$2" gain -6 pitch 280 tempo 1.04 pad 0.04 0.08 gain -n -1
}

# tone OUT DURATION TYPE FREQ [GAIN_DB]: one note with short fades, so joins never click.
tone() {
    local out="$1" dur="$2" type="$3" freq="$4" gain="${5:--3}"
    sox -n -r "$rate" -c 1 "$out" synth "$dur" "$type" "$freq" \
        fade 0.004 "$dur" "$(awk -v d="$dur" 'BEGIN { print (d > 0.1 ? 0.05 : d / 3) }')" \
        gain "$gain"
}

silence() { sox -n -r "$rate" -c 1 "$1" trim 0 "$2"; }

# arpeggio OUT STEP TYPE DURATION NOTE...: notes started STEP seconds apart, mixed.
arpeggio() {
    local out="$1" step="$2" type="$3" dur="$4"
    shift 4
    local parts=() i=0 note
    for note in "$@"; do
        tone "$out.$i.wav" "$dur" "$type" "$note" -2
        sox "$out.$i.wav" "$out.$i.p.wav" pad "$(awk -v s="$step" -v i="$i" 'BEGIN { print s * i }')"
        parts+=("$out.$i.p.wav")
        i=$((i + 1))
    done
    sox -m "${parts[@]}" "$out.mix.wav"
    sox "$out.mix.wav" "$out" gain -6 reverb 30 50 60 gain -n -2
}

# track OUT UNIT TYPE GAIN "NOTE:UNITS ...": notes one after another; "-" is a rest.
track() {
    local out="$1" unit="$2" type="$3" gain="$4" notes="$5" parts=() i=0 item note len dur
    for item in $notes; do
        note="${item%%:*}"
        len="${item##*:}"
        dur="$(awk -v u="$unit" -v n="$len" 'BEGIN { printf "%.6f", u * n }')"
        if [[ "$note" == "-" ]]; then
            silence "$out.$i.wav" "$dur"
        else
            tone "$out.$i.wav" "$dur" "$type" "$note" "$gain"
        fi
        parts+=("$out.$i.wav")
        i=$((i + 1))
    done
    sox "${parts[@]}" "$out"
}

# A cheerful 16 s loop in C major. It is rendered three times over and the middle copy
# kept, so note and reverb tails wrap around and the loop joins without a seam.
music() {
    local out="$1" unit=0.25
    local melody="E5:1 G5:1 C6:2 B5:1 G5:1 E5:2  D5:1 G5:1 B5:2 A5:1 G5:1 D5:2
                  C5:1 E5:1 A5:2 G5:1 E5:1 C5:1 E5:1  F5:1 A5:1 C6:2 A5:1 F5:1 G5:2
                  E5:1 G5:1 C6:1 E6:1 D6:1 C6:1 G5:2  B5:1 D6:1 G6:2 F6:1 D6:1 B5:2
                  A5:1 C6:1 F6:2 E6:1 C6:1 A5:1 G5:1  F5:1 E5:1 D5:1 B4:1 C5:4"
    local bass="C3:2 G3:2 C4:2 G3:2  G2:2 D3:2 G3:2 D3:2  A2:2 E3:2 A3:2 E3:2
                F2:2 C3:2 F3:2 C3:2  C3:2 G3:2 C4:2 G3:2  G2:2 D3:2 G3:2 D3:2
                F2:2 C3:2 F3:2 C3:2  G2:2 B2:2 C3:4"
    # the melody an octave up, very soft, as a bell shimmer
    local bell
    bell="$(sed -E 's/([A-G])6:/\17:/g; s/([A-G])5:/\16:/g; s/([A-G])4:/\15:/g' <<<"$melody")"
    track "$out.melody.wav" "$unit" pluck -4 "$melody"
    track "$out.bell.wav" "$unit" sine -24 "$bell"
    track "$out.bass.wav" "$unit" pluck -6 "$bass"
    sox -n -r "$rate" -c 1 "$out.hat1.wav" synth 0.03 whitenoise gain -10 highpass 6000 fade 0 0.03 0.025 gain -26
    silence "$out.before.wav" 0.25
    silence "$out.after.wav" 0.22
    local hat_parts=() n
    for n in $(seq 32); do hat_parts+=("$out.before.wav" "$out.hat1.wav" "$out.after.wav"); done
    sox "${hat_parts[@]}" "$out.hats.wav"
    sox -m -v 0.5 "$out.melody.wav" -v 0.5 "$out.bell.wav" -v 0.45 "$out.bass.wav" \
        -v 0.5 "$out.hats.wav" "$out.one.wav" trim 0 16
    sox "$out.one.wav" "$out.one.wav" "$out.one.wav" "$out.three.wav" gain -6 reverb 25 50 70
    sox "$out.three.wav" "$out" trim 16 16 gain -n -3
}

effect() {  # effect NAME OUT_WAV
    local out="$2"
    case "$1" in
        "Other button")
            sox -n -r "$rate" -c 1 "$out" synth 0.14 sine 900-480 sine mix 1800-960 \
                fade 0.002 0.14 0.05 gain -n -3 ;;
        "tap button")
            sox -n -r "$rate" -c 1 "$out" synth 0.09 triangle 1500-700 fade 0.001 0.09 0.04 \
                gain -n -6 ;;
        "particle 1") arpeggio "$out" 0.06 pluck 0.35 E6 G6 B6 E7 ;;
        "particle 2") arpeggio "$out" 0.08 pluck 0.7 C6 E6 G6 C7 E7 ;;
        "make up sparkle") arpeggio "$out" 0.04 pluck 0.25 C7 E7 G7 B7 ;;
        "dress up sparkle") arpeggio "$out" 0.05 pluck 0.3 G6 B6 D7 G7 B7 ;;
        "object tap sparkle") arpeggio "$out" 0.07 sine 0.45 E6 B6 ;;
        "wrong tap")
            sox -n -r "$rate" -c 1 "$out" synth 0.3 square 200-140 lowpass 900 \
                fade 0.005 0.3 0.12 gain -n -6 ;;
        "blue mask")
            sox -n -r "$rate" -c 1 "$out" synth 0.5 brownnoise gain -10 lowpass 900 tremolo 9 70 \
                fade 0.03 0.5 0.15 gain -n -6 ;;
        "white mask")
            sox -n -r "$rate" -c 1 "$out" synth 0.5 pinknoise gain -10 bandpass 1400 600 tremolo 7 70 \
                fade 0.03 0.5 0.15 gain -n -6 ;;
        "shower")
            sox -n -r "$rate" -c 1 "$out" synth 1.0 pinknoise gain -10 highpass 800 lowpass 7000 \
                tremolo 13 20 fade 0.05 1.0 0.2 gain -n -4 ;;
        "towel")
            sox -n -r "$rate" -c 1 "$out" synth 0.55 brownnoise gain -10 bandpass 700 400 tremolo 6 60 \
                fade 0.05 0.55 0.2 gain -n -5 ;;
        "steam machine")
            sox -n -r "$rate" -c 1 "$out.hiss.wav" synth 1.0 whitenoise gain -10 highpass 2500 gain -8
            sox -n -r "$rate" -c 1 "$out.hum.wav" synth 1.0 sine 110 sine mix 220 tremolo 4 30
            sox -m "$out.hiss.wav" "$out.hum.wav" "$out" fade 0.08 1.0 0.25 gain -n -4 ;;
        "dot Remover")
            sox -n -r "$rate" -c 1 "$out" synth 0.6 sawtooth 140 tremolo 30 40 lowpass 1800 \
                fade 0.02 0.6 0.1 gain -n -6 ;;
        "Cucumber put")
            sox -n -r "$rate" -c 1 "$out" synth 0.16 sine 320-110 fade 0.002 0.16 0.1 \
                gain -n -3 ;;
        "Cucumber pick out")
            sox -n -r "$rate" -c 1 "$out" synth 0.22 sine 180-700 fade 0.01 0.22 0.08 \
                gain -n -3 ;;
        "pimple remove")
            sox -n -r "$rate" -c 1 "$out" synth 0.09 sine 400-1400 fade 0.001 0.09 0.05 \
                gain -n -3 ;;
        "eyebrow cutter")
            sox -n -r "$rate" -c 1 "$out.snip.wav" synth 0.1 sine 3400 sine mix 5100 \
                fade 0.001 0.1 0.06
            sox "$out.snip.wav" "$out.gap.wav" pad 0 0.04
            sox "$out.gap.wav" "$out.snip.wav" "$out" pad 0.01 0.05 gain -n -4 ;;
        "scissor cut")
            sox -n -r "$rate" -c 1 "$out.snip.wav" synth 0.12 whitenoise gain -10 highpass 3500 \
                synth 0.12 square amod 2900 fade 0.001 0.12 0.07
            sox "$out.snip.wav" "$out.gap.wav" pad 0 0.07
            sox "$out.gap.wav" "$out.snip.wav" "$out" pad 0.01 0.1 gain -n -4 ;;
        "pop up entry")
            sox -n -r "$rate" -c 1 "$out" synth 0.32 sine 300-1200 fade 0.05 0.32 0.1 \
                gain -n -5 ;;
        "pop up exit")
            sox -n -r "$rate" -c 1 "$out" synth 0.3 sine 1100-280 fade 0.02 0.3 0.12 \
                gain -n -5 ;;
        "music") music "$out" ;;
        *)
            echo "make_sounds: no recipe for \"$1.mp3\"" >&2
            return 1 ;;
    esac
}

# loudness FILE: integrated loudness (LUFS) and true peak (dBTP). A sound shorter than one
# 0.4 s gating block is measured over that block, as if silence followed it; the resource
# tests measure the same way.
loudness() {
    ffmpeg -nostdin -nostats -hide_banner -i "$1" -af "apad=whole_dur=0.4,ebur128=peak=true" \
        -f null - 2>&1 | awk '/^ +I:/ { i = $2 } /^ +Peak:/ { p = $2 } END { print i, p }'
}

# encode_at_loudness WAV TARGET_LUFS MP3: measured after encoding, since the encoder moves the
# peaks; the gain is corrected and a peak in the way is limited (pushing a little harder each
# time, since the limiter takes back part of the gain) until both hold.
encode_at_loudness() {
    local wav="$1" target="$2" out="$3" level peak gain pass
    for pass in $(seq 10); do
        lame --quiet -b 64 "$wav" "$out"
        read -r level peak < <(loudness "$out")
        gain="$(awk -v t="$target" -v l="$level" 'BEGIN { printf "%.2f", t - l }')"
        if awk -v g="$gain" -v p="$peak" 'BEGIN { exit !(g * g < 0.64 && p <= -1.1) }'; then
            return
        fi
        if awk -v g="$gain" -v p="$peak" 'BEGIN { exit !(p + g > -1.5) }'; then
            ffmpeg -nostdin -v error -y -i "$wav" \
                -af "volume=$(awk -v g="$gain" 'BEGIN { print g + 1 }')dB,alimiter=limit=0.7:attack=0.5:release=8:level=false" \
                -ar "$rate" -c:a pcm_s16le "$wav.next.wav"
        else
            sox "$wav" "$wav.next.wav" gain "$gain"
        fi
        mv -f "$wav.next.wav" "$wav"
    done
    echo "make_sounds: $(basename "$out" .part) stays at $level LUFS, peak $peak dBTP" >&2
}

make_one() {  # make_one OUT_DIR FILE_NAME; runs in its own process
    local dir="$1" name="$2" base="${2%.mp3}"
    work="$(mktemp -d)"
    part="$dir/.$name.part"
    trap 'rm -rf "$work" "$part"' EXIT
    if [[ "$base" != *[a-z]* ]]; then
        speak "$(spoken_words "$base")" "$work/out.wav"
    else
        effect "$base" "$work/out.wav"
    fi
    # Encoded next to its final name, then renamed: a file is never seen half-written.
    local target=-16
    [[ "$base" == "music" ]] && target=-20
    encode_at_loudness "$work/out.wav" "$target" "$part"
    mv -f "$part" "$dir/$name"
}

if [[ "${1:-}" == "--one" ]]; then
    make_one "$2" "$3"
    exit
fi

if [[ $# -ne 2 ]]; then
    echo "usage: $0 MANIFEST OUT_DIR" >&2
    exit 2
fi
manifest="$1"
out="$2"
mkdir -p "$out"

todo=()
while IFS= read -r name; do
    [[ "$name" == *.mp3 ]] || continue
    [[ -f "$out/$name" && "$out/$name" -nt "$script" ]] && continue
    todo+=("$name")
done <"$manifest"

if ((${#todo[@]})); then
    echo "make_sounds: writing ${#todo[@]} sounds"
    printf '%s\0' "${todo[@]}" | xargs -0 -n 1 -P "${MOONBLOOM_SOUND_JOBS:-8}" "$script" --one "$out"
fi
