// The sounds made at start-up: one voice (`Mono`) drawn by notes and noise,
// the tunes and the ambience, the short effects, and each by its name.
//
// [SECTION] the voice: noise, notes and the finished clip
// [SECTION] the tunes and the ambience
// [SECTION] the effects
// [SECTION] the clips by name
#include "platform/render/synth.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace pf::render {

namespace {

// ---------------------------------------------------------------------------
// [SECTION] the voice: noise, notes and the finished clip
// ---------------------------------------------------------------------------

constexpr float kPi = 3.14159265358979f;

// The synthesiser's own noise: xorshift32 with a fixed seed per clip.
struct Noise {
    uint32_t s;
    explicit Noise(uint32_t seed) : s(seed ? seed : 1) {}
    float next() {  // -1 .. 1
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return float(s) / 2147483648.0f - 1.0f;
    }
};

float note_hz(int midi) {
    return 440.0f * std::pow(2.0f, float(midi - 69) / 12.0f);
}

// A mono buffer of `seconds`, later written out as stereo with a pan.
struct Mono {
    std::vector<float> l, r;
    explicit Mono(float seconds) : l(size_t(seconds * kSampleRate)), r(l.size()) {}
    size_t n() const { return l.size(); }
    void add(size_t i, float v, float pan = 0) {  // pan -1 left .. 1 right
        if (i >= n()) return;
        l[i] += v * (1 - pan) * 0.5f;
        r[i] += v * (1 + pan) * 0.5f;
    }
};

// A plucked or bell note: a few sine partials under an exponential decay,
// with a short attack so nothing clicks.
void tone(Mono& m, float start, float len, float hz, float amp, float decay,
          std::initializer_list<float> partials, float pan = 0, bool wrap = false) {
    size_t s0 = size_t(start * kSampleRate);
    size_t count = size_t(len * kSampleRate);
    float attack = 0.008f;
    // Each partial's sine comes from a phasor turned by its step every
    // sample, and the decay from a factor every sample: the curves of sin and
    // exp over the note's time, without computing either for every sample
    // (in double, so the phasor keeps to its circle over the longest note).
    struct Partial {
        double c, s, step_c, step_s;
        float w;
    };
    std::vector<Partial> ps;
    float p = 1;
    for (float w : partials) {
        const double step = 2 * double(kPi) * double(hz) * double(p) / kSampleRate;
        ps.push_back({1, 0, std::cos(step), std::sin(step), w});
        p += 1;
    }
    const double fall = std::exp(-double(decay) / kSampleRate);
    double decayed = 1;
    for (size_t k = 0; k < count; ++k) {
        float t = float(k) / kSampleRate;
        float env = std::min(1.0f, t / attack) * float(decayed);
        float tail = std::min(1.0f, (len - t) / 0.03f);  // fade the cut-off
        float v = 0;
        for (Partial& q : ps) {
            v += q.w * float(q.s);
            const double c = q.c * q.step_c - q.s * q.step_s;
            q.s = q.s * q.step_c + q.c * q.step_s;
            q.c = c;
        }
        decayed *= fall;
        size_t i = s0 + k;
        if (wrap) i %= m.n();
        m.add(i, v * env * tail * amp, pan);
    }
}

// Blends the clip's last `fade` seconds into its start, so it loops seamlessly.
void close_loop(Mono& m, float fade, float total) {
    size_t n = size_t(total * kSampleRate), f = size_t(fade * kSampleRate);
    for (size_t i = 0; i < f; ++i) {
        float a = float(i) / float(f);
        m.l[i] = m.l[i] * a + m.l[n + i] * (1 - a);
        m.r[i] = m.r[i] * a + m.r[n + i] * (1 - a);
    }
    m.l.resize(n);
    m.r.resize(n);
}

Clip finish(const std::string& name, const Mono& m, bool loops, float gain) {
    Clip c{name, {}, loops};
    float peak = 1e-6f;
    for (size_t i = 0; i < m.n(); ++i)
        peak = std::max({peak, std::fabs(m.l[i]), std::fabs(m.r[i])});
    float g = gain / peak;  // every clip normalised to its own loudness
    c.samples.resize(m.n() * 2);
    for (size_t i = 0; i < m.n(); ++i) {
        c.samples[2 * i] = int16_t(std::lround(std::clamp(m.l[i] * g, -1.0f, 1.0f) * 32000));
        c.samples[2 * i + 1] = int16_t(std::lround(std::clamp(m.r[i] * g, -1.0f, 1.0f) * 32000));
    }
    return c;
}

// ---------------------------------------------------------------------------
// [SECTION] the tunes and the ambience
// ---------------------------------------------------------------------------

// A short rising chime: C, E, G, C an octave up, each ringing into the next.
Clip splash() {
    Mono m(2.2f);
    const int notes[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i)
        tone(m, 0.16f * float(i), 1.8f - 0.16f * float(i), note_hz(notes[i]), 1.0f, 3.2f,
             {1.0f, 0.0f, 0.35f, 0.0f, 0.12f}, -0.3f + 0.2f * float(i));
    return finish("splash", m, false, 0.8f);
}

// A goal reached: two bright quick notes, then a chord that rings out.
Clip goal() {
    Mono m(1.3f);
    tone(m, 0.0f, 0.3f, note_hz(79), 0.7f, 9.0f, {1.0f, 0.0f, 0.25f}, -0.2f);
    tone(m, 0.11f, 0.3f, note_hz(84), 0.7f, 9.0f, {1.0f, 0.0f, 0.25f}, 0.2f);
    for (int n : {84, 88, 91})
        tone(m, 0.24f, 1.05f, note_hz(n), 0.5f, 3.8f, {1.0f, 0.0f, 0.3f, 0.0f, 0.1f});
    return finish("goal", m, false, 0.6f);
}

// A gentle meadow tune in C major pentatonic at 84 beats a minute, 16 beats,
// over soft held chords; notes ring across the loop point and wrap around.
Clip calm() {
    const float beat = 60.0f / 84.0f, total = 16 * beat;
    Mono m(total);
    // (beat, midi note, length in beats)
    const float melody[][3] = {{0, 76, 1},  {1, 79, 1},  {2, 81, 2},     {4, 79, 1},
                               {5, 76, 1},  {6, 74, 2},  {8, 72, 1},     {9, 74, 1},
                               {10, 76, 1}, {11, 79, 1}, {12, 76, 1.5f}, {13.5f, 74, 0.5f},
                               {14, 72, 2}};
    for (auto& n : melody)
        tone(m, n[0] * beat, (n[2] + 1.5f) * beat, note_hz(int(n[1])), 0.5f, 2.2f,
             {1.0f, 0.25f, 0.08f}, 0.15f, true);
    const int chords[4][3] = {{48, 55, 64}, {45, 52, 60}, {41, 48, 57}, {43, 50, 59}};
    for (int c = 0; c < 4; ++c)
        for (int k = 0; k < 3; ++k)
            tone(m, float(c) * 4 * beat, 4.6f * beat, note_hz(chords[c][k]), 0.16f, 0.55f,
                 {1.0f, 0.1f}, -0.25f + 0.25f * float(k), true);
    return finish("calm", m, true, 0.55f);
}

// A tense tune: a pulsing low A with a restless minor figure above, 138 bpm.
Clip alarm() {
    const float beat = 60.0f / 138.0f, total = 16 * beat;
    Mono m(total);
    for (int e = 0; e < 32; ++e) {  // eighth-note pulse, the tritone on every fourth
        int note = (e % 8 == 6) ? 39 : 33;
        tone(m, float(e) * beat / 2, beat * 0.45f, note_hz(note), 0.55f, 7.0f,
             {1.0f, 0.5f, 0.33f, 0.25f, 0.2f}, 0, true);
    }
    const float figure[][2] = {{0, 69},  {1, 72},  {1.5f, 71}, {2, 69},  {3, 68},
                               {4, 69},  {5, 72},  {5.5f, 74}, {6, 75},  {7, 74},
                               {8, 69},  {9, 72},  {9.5f, 71}, {10, 69}, {11, 68},
                               {12, 65}, {13, 64}, {14, 68},   {15, 64}};
    for (auto& n : figure)
        tone(m, n[0] * beat, beat * 1.2f, note_hz(int(n[1])), 0.35f, 3.0f,
             {1.0f, 0.0f, 0.3f, 0.0f, 0.15f}, 0.2f, true);
    return finish("alarm", m, true, 0.6f);
}

// Wind (low-passed noise that swells and fades) with crickets chirping in
// threes at different places in the stereo field.
Clip meadow() {
    const float total = 8.0f, fade = 0.5f;
    Mono m(total + fade);
    Noise rnd(0x6d656164);  // "mead"
    float lp = 0, lp2 = 0;
    for (size_t i = 0; i < m.n(); ++i) {
        float t = float(i) / kSampleRate;
        lp += 0.02f * (rnd.next() - lp);
        lp2 += 0.02f * (lp - lp2);
        float swell =
            0.55f + 0.45f * std::sin(2 * kPi * t / total) * std::sin(2 * kPi * t * 3 / total);
        m.add(i, lp2 * 6.0f * swell, 0.3f * std::sin(2 * kPi * t / 4.0f));
    }
    const float chirps[][2] = {{0.4f, -0.6f}, {1.7f, 0.5f}, {2.9f, -0.2f}, {4.1f, 0.7f},
                               {5.2f, -0.5f}, {6.6f, 0.2f}, {7.3f, -0.7f}};
    for (auto& c : chirps)
        for (int k = 0; k < 3; ++k)
            tone(m, c[0] + 0.07f * float(k), 0.045f, 4300.0f, 0.12f, 30.0f, {1.0f}, c[1]);
    close_loop(m, fade, total);
    return finish("meadow", m, true, 0.45f);
}

// A hive's buzz: many wings as detuned buzzing saw waves with a slow wobble.
Clip buzz() {
    const float total = 4.0f, fade = 0.4f;
    Mono m(total + fade);
    Noise rnd(0x62757a7a);  // "buzz"
    const float base[] = {176.0f, 181.5f, 222.0f, 231.0f};
    float phase[4] = {0, 0.3f, 0.6f, 0.1f};
    float lp = 0;
    for (size_t i = 0; i < m.n(); ++i) {
        float t = float(i) / kSampleRate;
        float v = 0;
        for (int k = 0; k < 4; ++k) {
            float hz = base[k] * (1 + 0.02f * std::sin(2 * kPi * t * (0.5f + 0.25f * float(k))));
            phase[k] += hz / kSampleRate;
            phase[k] -= std::floor(phase[k]);
            v += (2 * phase[k] - 1) * 0.25f;
        }
        lp += 0.15f * (v + rnd.next() * 0.15f - lp);  // soften the saw's edge
        float wobble = 0.75f + 0.25f * std::sin(2 * kPi * t * 2 / total);
        m.add(i, lp * wobble, 0.2f * std::sin(2 * kPi * t / total));
    }
    close_loop(m, fade, total);
    return finish("buzz", m, true, 0.5f);
}

// ---------------------------------------------------------------------------
// [SECTION] the effects
// ---------------------------------------------------------------------------

// ---- effects: short, soft-edged, each recognisable by its shape, each with a
// moment of silence at its end so it never stops on a click ----

// A sine sweep from one pitch to another under a decay (chirps, thumps). As
// in tone(), the sine comes from a phasor and the decay from a factor a
// sample; the phasor's step is itself turned a little every sample, so the
// pitch glides evenly from hz0 to hz1.
void sweep(Mono& m, float start, float len, float hz0, float hz1, float amp, float decay,
           float pan = 0) {
    size_t s0 = size_t(start * kSampleRate), count = size_t(len * kSampleRate);
    const double rate = kSampleRate, pi2 = 2 * double(kPi);
    const double step = pi2 * double(hz0) / rate;
    const double glide = pi2 * double(hz1 - hz0) / (double(len) * rate * rate);
    double c = 1, s = 0;                                      // the phasor
    double step_c = std::cos(step), step_s = std::sin(step);  // its step this sample
    const double glide_c = std::cos(glide), glide_s = std::sin(glide);
    const double fall = std::exp(-double(decay) / rate);
    double decayed = 1;
    for (size_t k = 0; k < count; ++k) {
        float t = float(k) / kSampleRate;
        const double nc = c * step_c - s * step_s;
        s = s * step_c + c * step_s;
        c = nc;
        float env = std::min(1.0f, t / 0.005f) * float(decayed) * std::min(1.0f, (len - t) / 0.02f);
        m.add(s0 + k, float(s) * env * amp, pan);
        const double nstep_c = step_c * glide_c - step_s * glide_s;
        step_s = step_s * glide_c + step_c * glide_s;
        step_c = nstep_c;
        decayed *= fall;
    }
}

// A burst of low-passed noise (a strike, a rumble), its decay a factor a sample.
void thud(Mono& m, float start, float len, float amp, float decay, float smooth, uint32_t seed) {
    Noise rnd(seed);
    size_t s0 = size_t(start * kSampleRate), count = size_t(len * kSampleRate);
    const double fall = std::exp(-double(decay) / kSampleRate);
    double decayed = 1;
    float lp = 0;
    for (size_t k = 0; k < count; ++k) {
        float t = float(k) / kSampleRate;
        lp += smooth * (rnd.next() - lp);
        float env = std::min(1.0f, t / 0.003f) * float(decayed) * std::min(1.0f, (len - t) / 0.02f);
        m.add(s0 + k, lp * env * amp);
        decayed *= fall;
    }
}

// An ant hatches: a soft rising pair of plucks.
Clip hatch() {
    Mono m(0.4f);
    tone(m, 0, 0.2f, note_hz(76), 0.8f, 14, {1.0f, 0.2f});
    tone(m, 0.07f, 0.28f, note_hz(81), 1.0f, 12, {1.0f, 0.2f});
    return finish("hatch", m, false, 0.35f);
}

// A load is delivered: one small high bell.
Clip deliver() {
    Mono m(0.3f);
    tone(m, 0, 0.25f, note_hz(88), 1.0f, 18, {1.0f, 0.0f, 0.2f});
    return finish("deliver", m, false, 0.22f);
}

// An ant is struck: a short dry tap.
Clip hit() {
    Mono m(0.14f);
    thud(m, 0, 0.09f, 1.0f, 40, 0.25f, 0x68697421);
    sweep(m, 0, 0.06f, 420, 260, 0.6f, 45);
    return finish("hit", m, false, 0.35f);
}

// The anthill is struck: a deeper thump that drops in pitch.
Clip hurt() {
    Mono m(0.31f);
    sweep(m, 0, 0.26f, 130, 60, 1.0f, 14);
    thud(m, 0, 0.12f, 0.6f, 30, 0.08f, 0x68757274);
    return finish("hurt", m, false, 0.55f);
}

// An insect dies: a falling chirp.
Clip die() {
    Mono m(0.33f);
    sweep(m, 0, 0.28f, 900, 260, 1.0f, 9);
    return finish("die", m, false, 0.3f);
}

// A hive falls: a rumble under three falling notes.
Clip fall() {
    Mono m(0.95f);
    thud(m, 0, 0.9f, 1.0f, 4, 0.03f, 0x66616c6c);
    const int notes[] = {67, 63, 60};
    for (int i = 0; i < 3; ++i)
        tone(m, 0.12f * float(i), 0.6f, note_hz(notes[i]), 0.5f, 5, {1.0f, 0.3f, 0.1f});
    return finish("fall", m, false, 0.5f);
}

// An upgrade is done: a bright rising arpeggio.
Clip done() {
    Mono m(0.7f);
    const int notes[] = {79, 83, 86};
    for (int i = 0; i < 3; ++i)
        tone(m, 0.08f * float(i), 0.65f - 0.08f * float(i), note_hz(notes[i]), 1.0f, 6,
             {1.0f, 0.0f, 0.3f}, -0.2f + 0.2f * float(i));
    return finish("done", m, false, 0.4f);
}

// A button is pressed: a tiny click.
Clip click() {
    Mono m(0.09f);
    tone(m, 0, 0.04f, 1800, 1.0f, 90, {1.0f});
    return finish("click", m, false, 0.2f);
}

// The colony falls: a slow falling minor line.
Clip lost() {
    Mono m(1.9f);
    const int notes[] = {69, 65, 62, 57};
    for (int i = 0; i < 4; ++i)
        tone(m, 0.3f * float(i), 1.8f - 0.3f * float(i), note_hz(notes[i]), 0.8f, 2.5f,
             {1.0f, 0.3f, 0.15f});
    return finish("lost", m, false, 0.5f);
}

}  // namespace

// ---------------------------------------------------------------------------
// [SECTION] the clips by name
// ---------------------------------------------------------------------------

std::string clip_for(const std::string& n) {
    for (const char* own : kClipNames)
        if (n == own) return n;
    if (n == "menu" || n == "music") return "calm";
    if (n == "anthill" || n == "nest") return "meadow";
    if (n == "hive") return "buzz";
    return {};
}

Clip synthesise(const std::string& name) {
    if (name == "splash") return splash();
    if (name == "calm") return calm();
    if (name == "alarm") return alarm();
    if (name == "meadow") return meadow();
    if (name == "buzz") return buzz();
    if (name == "hatch") return hatch();
    if (name == "deliver") return deliver();
    if (name == "hit") return hit();
    if (name == "hurt") return hurt();
    if (name == "die") return die();
    if (name == "fall") return fall();
    if (name == "done") return done();
    if (name == "click") return click();
    if (name == "lost") return lost();
    if (name == "goal") return goal();
    return {name, {}, false};
}

std::vector<Clip> synthesise_all() {
    std::vector<Clip> out;
    for (const char* n : kClipNames) out.push_back(synthesise(n));
    return out;
}

}  // namespace pf::render
