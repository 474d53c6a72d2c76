// Makes the eight WAV sounds at build time, so no recordings live in the repository.
// Usage: hourbloom-soundgen OUTPUT_DIRECTORY
//
// Everything is synthesised from fixed seeds: the same build makes the same bytes.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr double pi = std::numbers::pi;

// ---- WAV writing -------------------------------------------------------------

enum class Header
{
    // The three differ in the length of the format chunk's body: 16 bytes, 18 with an empty
    // extension, or 40 with a 22-byte one.
    Plain16,
    Format18,
    Extensible
};

// The id must be exactly four characters, since putChunk writes it as it stands. The body excludes
// the padding byte.
struct Chunk
{
    std::string id;
    std::vector<char> body;
};

// How a sound is stored. encode() does not resample or remix, so channels and sampleRate must
// match the samples handed to it.
struct WavShape
{
    int channels = 2;
    int sampleRate = 44100;
    int bits = 16;
    Header header = Header::Plain16;
    bool fact = false;
    std::vector<Chunk> trailing; // written after the data chunk
};

// Low byte first, as RIFF wants it: 0xFFFE becomes FE FF. Bits above the sixteenth are dropped.
void put16(std::vector<char>& out, unsigned value)
{
    out.push_back(char(value & 0xff));
    out.push_back(char((value >> 8) & 0xff));
}

void put32(std::vector<char>& out, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(char((value >> shift) & 0xff));
    }
}

void putChunk(std::vector<char>& out, const Chunk& chunk)
{
    out.insert(out.end(), chunk.id.begin(), chunk.id.end());
    // The size leaves out the padding byte: a 7-byte body is recorded as 7 but takes 8 bytes, so a
    // reader has to round up to find the next chunk.
    put32(out, std::uint32_t(chunk.body.size()));
    out.insert(out.end(), chunk.body.begin(), chunk.body.end());
    if (chunk.body.size() % 2 != 0) {
        out.push_back(0); // chunks start on even offsets
    }
}

// Builds the whole body first, because the RIFF header in front of it has to state its size. The
// samples alternate between channels, frame by frame.
std::vector<char> encode(const WavShape& shape, const std::vector<float>& interleaved)
{
    const int bytesPerSample = shape.bits / 8;
    // Bytes in one frame over all channels: 24-bit stereo gives 6, and at 44100 Hz a byte rate of
    // 264600.
    const std::uint32_t blockAlign = std::uint32_t(shape.channels * bytesPerSample);
    Chunk format{"fmt ", {}};
    auto& f = format.body;
    put16(f, shape.header == Header::Extensible ? 0xFFFE : 1);
    put16(f, unsigned(shape.channels));
    put32(f, std::uint32_t(shape.sampleRate));
    put32(f, std::uint32_t(shape.sampleRate) * blockAlign);
    put16(f, blockAlign);
    put16(f, unsigned(shape.bits));
    if (shape.header == Header::Format18) {
        put16(f, 0);
    } else if (shape.header == Header::Extensible) {
        // Bytes still to come in the extension: 2 for the valid bits, 4 for the speaker mask and
        // 16 for the sub-format.
        put16(f, 22);
        put16(f, unsigned(shape.bits));
        // Speaker mask: front left and front right for stereo, front centre otherwise.
        put32(f, shape.channels == 2 ? 0x3 : 0x4);
        static const unsigned char pcmGuid[16] = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                                  0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
        f.insert(f.end(), std::begin(pcmGuid), std::end(pcmGuid));
    }

    Chunk data{"data", {}};
    data.body.reserve(interleaved.size() * std::size_t(bytesPerSample));
    // The largest positive value: 32767 at 16 bits, 8388607 at 24. Using it for both signs maps
    // -1.0 to -32767, so the scale is symmetric.
    const double scale = double((1u << (shape.bits - 1)) - 1);
    for (float sample : interleaved) {
        // Clamping comes before the conversion, so a sample beyond full scale flattens instead of
        // wrapping round to the opposite sign.
        const auto value = std::int32_t(std::lround(std::clamp(double(sample), -1.0, 1.0) * scale));
        for (int b = 0; b < bytesPerSample; ++b) {
            // Shifting the unsigned form yields the two's complement bytes, lowest first: -1 at 24
            // bits is FF FF FF.
            data.body.push_back(char((std::uint32_t(value) >> (8 * b)) & 0xff));
        }
    }

    std::vector<char> body{'W', 'A', 'V', 'E'};
    putChunk(body, format);
    if (shape.fact) {
        Chunk fact{"fact", {}};
        // Counts frames, not samples: a stereo pair is one.
        put32(fact.body, std::uint32_t(interleaved.size() / std::size_t(shape.channels)));
        putChunk(body, fact);
    }
    putChunk(body, data);
    for (const Chunk& chunk : shape.trailing) {
        putChunk(body, chunk);
    }
    std::vector<char> file{'R', 'I', 'F', 'F'};
    // Covers "WAVE" and all the chunks, but not the eight bytes of "RIFF" and this field.
    put32(file, std::uint32_t(body.size()));
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

bool writeFile(const std::filesystem::path& path, const std::vector<char>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    // A file that could not be opened leaves the stream failed, and the write does not clear that,
    // so this reports it too.
    return bool(out);
}

// ---- Synthesis ---------------------------------------------------------------

struct Random
{
    // Must start non-zero: shifts and exclusive-ors of zero give zero for ever.
    std::uint64_t state;
    double next() // uniform in [0, 1)
    {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        // Keeps the top 53 bits, as many as a double holds exactly, and divides by 2^53, so the
        // result stays below 1.
        return double(state >> 11) * (1.0 / 9007199254740992.0);
    }
    double bipolar() { return next() * 2.0 - 1.0; }
};

struct Stereo
{
    // Must be declared before `right`, whose initialiser reads this vector's size.
    std::vector<float> left;
    std::vector<float> right;

    // Rounds to the nearest frame: 3.507 s at 44100 Hz is 154658.7, so 154659 frames.
    Stereo(double seconds, int rate)
        : left(std::size_t(std::llround(seconds * rate)), 0.0f), right(left.size(), 0.0f)
    {
    }
    std::size_t frames() const { return left.size(); }

    std::vector<float> interleaved() const
    {
        std::vector<float> out(frames() * 2);
        for (std::size_t i = 0; i < frames(); ++i) {
            out[2 * i] = left[i];
            out[2 * i + 1] = right[i];
        }
        return out;
    }

    // One gain serves both channels, which keeps the stereo balance. With a largest sample of 1.6
    // and a peak of 0.5 it is 0.3125.
    void normalize(double peak)
    {
        // Not zero, so silence does not divide by zero below.
        double largest = 1e-9;
        for (std::size_t i = 0; i < frames(); ++i) {
            largest = std::max({largest, std::abs(double(left[i])), std::abs(double(right[i]))});
        }
        const double gain = peak / largest;
        for (std::size_t i = 0; i < frames(); ++i) {
            left[i] = float(left[i] * gain);
            right[i] = float(right[i] * gain);
        }
    }

    // A short fade at both ends so nothing clicks when the sound starts or stops.
    void fadeEdges(int rate, double seconds = 0.01)
    {
        // At most half the sound, so the two fades never overlap. The default 0.01 s is 441 frames
        // at 44100 Hz.
        const std::size_t n = std::min(frames() / 2, std::size_t(seconds * rate));
        for (std::size_t i = 0; i < n; ++i) {
            // Zero at i = 0, which makes the very first and very last frames exactly silent.
            const double g = double(i) / double(n);
            left[i] = float(left[i] * g);
            right[i] = float(right[i] * g);
            left[frames() - 1 - i] = float(left[frames() - 1 - i] * g);
            right[frames() - 1 - i] = float(right[frames() - 1 - i] * g);
        }
    }
};

struct Partial
{
    double ratio;
    double amplitude;
    double decay; // seconds to fall by 1/e
};

// A struck tone: partials at `ratio` x `frequency`, each fading on its own.
void strike(Stereo& out, int rate, double at, double frequency, double gain, double pan,
            const std::vector<Partial>& partials)
{
    // The tone is added to what the buffer holds and runs to its end; a start past the end adds
    // nothing.
    const auto start = std::size_t(at * rate);
    // A linear rise over 4 ms, about 176 frames at 44100 Hz, so the strike does not begin with a
    // click.
    const double attack = 0.004 * rate;
    // Pan runs from 0 (left) to 1 (right). The squares of cosine and sine add up to 1, so loudness
    // stays even across the range; 0.5 gives each side 0.707.
    const double leftGain = gain * std::cos(pan * pi / 2);
    const double rightGain = gain * std::sin(pan * pi / 2);
    for (std::size_t i = start; i < out.frames(); ++i) {
        const double t = double(i - start) / rate;
        double sample = 0;
        for (const Partial& p : partials) {
            sample +=
                p.amplitude * std::exp(-t / p.decay) * std::sin(2 * pi * frequency * p.ratio * t);
        }
        sample *= std::min(1.0, double(i - start) / attack);
        // Overlapping strikes simply add up and may pass 1.0; the cues call normalize() afterwards
        // to bring them back.
        out.left[i] += float(sample * leftGain);
        out.right[i] += float(sample * rightGain);
    }
}

// In these three lists the higher partials are weaker and die sooner, so a tone starts bright and
// mellows as it rings.
const std::vector<Partial> bell{
    {1.0, 1.0, 1.6}, {2.0, 0.45, 0.9}, {2.76, 0.3, 0.6}, {5.40, 0.12, 0.3}, {8.93, 0.06, 0.15}};
const std::vector<Partial> chime{{1.0, 1.0, 0.45}, {3.0, 0.18, 0.15}, {4.16, 0.08, 0.08}};
const std::vector<Partial> mallet{{1.0, 1.0, 0.7}, {4.0, 0.2, 0.12}, {10.0, 0.05, 0.04}};

// Ends every cue with silence, whatever its partials still hold.
void fadeTail(Stereo& out, int rate, double seconds)
{
    const std::size_t n = std::min(out.frames(), std::size_t(seconds * rate));
    for (std::size_t i = 0; i < n; ++i) {
        // Half a cosine, from 1 through 0.5 midway to nearly 0. The last frame is not quite
        // silent; fadeEdges() finishes that.
        const double g = 0.5 * (1 + std::cos(pi * double(i) / double(n)));
        const std::size_t k = out.frames() - n + i;
        out.left[k] = float(out.left[k] * g);
        out.right[k] = float(out.right[k] * g);
    }
}

Stereo workStart(int rate)
{
    // The first bell's fundamental still has about 11 % of its strength at 3.507 s
    // (e^(-3.507/1.6)), hence the tail fade. The level is set after that fade, so the peak is
    // taken from what remains; the edges come last and can only lower it.
    Stereo s(3.507, rate);
    strike(s, rate, 0.00, 659.25, 1.0, 0.40, bell); // E5
    strike(s, rate, 0.35, 987.77, 0.7, 0.60, bell); // B5
    fadeTail(s, rate, 0.8);
    s.normalize(0.5);
    s.fadeEdges(rate);
    return s;
}

Stereo middleChime(int rate)
{
    Stereo s(1.570, rate);
    strike(s, rate, 0.00, 1318.51, 1.0, 0.45, chime); // E6
    strike(s, rate, 0.12, 1760.00, 0.8, 0.55, chime); // A6
    fadeTail(s, rate, 0.5);
    s.normalize(0.35);
    s.fadeEdges(rate);
    return s;
}

Stereo workEnd(int rate)
{
    Stereo s(2.527, rate);
    strike(s, rate, 0.00, 783.99, 1.0, 0.55, mallet); // G5
    strike(s, rate, 0.25, 659.25, 0.9, 0.50, mallet); // E5
    // The last note uses the bell, whose fundamental outlasts the mallet's: a decay of 1.6 s
    // against 0.7 s.
    strike(s, rate, 0.50, 523.25, 1.0, 0.45, bell);   // C5
    fadeTail(s, rate, 0.8);
    s.normalize(0.45);
    s.fadeEdges(rate);
    return s;
}

Stereo breakStart(int rate)
{
    Stereo s(6.216, rate);
    const double notes[] = {261.63, 329.63, 392.00, 523.25}; // C4 E4 G4 C5
    for (int i = 0; i < 4; ++i) {
        // The notes start 0.3 s apart and move from left of centre to the right: pan 0.30, 0.43,
        // 0.56, 0.69.
        strike(s, rate, 0.3 * i, notes[i], 0.8, 0.3 + 0.13 * i, mallet);
    }
    // A warm chord that swells in and dies away.
    for (std::size_t i = 0; i < s.frames(); ++i) {
        const double t = double(i) / rate;
        // Swells to its height at about 1.9 s and is back at zero at 6 s. The min() holds it there
        // for the remaining 0.216 s; without it the sine would turn negative and the chord would
        // return.
        const double envelope = std::sin(pi * std::min(1.0, t / 6.0)) * std::exp(-t / 3.0);
        double chord = 0;
        for (double f : notes) {
            // Each note with its octave at a fifth of the strength.
            chord += std::sin(2 * pi * f * t) + 0.2 * std::sin(4 * pi * f * t);
        }
        s.left[i] += float(0.12 * envelope * chord);
        s.right[i] += float(0.12 * envelope * chord * 0.9);
    }
    fadeTail(s, rate, 1.5);
    s.normalize(0.45);
    s.fadeEdges(rate);
    return s;
}

Stereo breakEnd(int rate)
{
    Stereo s(1.623, rate);
    strike(s, rate, 0.00, 523.25, 1.0, 0.45, chime); // C5
    strike(s, rate, 0.18, 783.99, 1.0, 0.55, chime); // G5
    fadeTail(s, rate, 0.5);
    s.normalize(0.4);
    s.fadeEdges(rate);
    return s;
}

// A clock's tick and tock, evenly spaced so the loop keeps the beat across the seam.
Stereo ticking(int rate)
{
    Stereo s(90.292, rate);
    // Must be even: tick and tock alternate by k, so the tock of k = 89 is followed by the tick of
    // k = 0 when the loop starts again.
    const int ticks = 90;
    const double period = 90.292 / ticks;
    Random random{0x7f4a7c15u};
    for (int k = 0; k < ticks; ++k) {
        // Half a period of silence at each end, about 0.5 s, adds up to one full period across the
        // seam.
        const auto start = std::size_t((k + 0.5) * period * rate);
        const double pitch = k % 2 == 0 ? 2300.0 : 1900.0;
        // 960 frames at 24000 Hz. By then the body has fallen to about a thousandth, so cutting it
        // off leaves no audible step.
        const auto length = std::size_t(0.04 * rate);
        for (std::size_t i = 0; i < length && start + i < s.frames(); ++i) {
            const double t = double(i) / rate;
            const double body = std::exp(-t / 0.006) * std::sin(2 * pi * pitch * t);
            const double click = std::exp(-t / 0.0015) * random.bipolar() * 0.5;
            const double sample = body + click;
            // Ticks lean to the left and tocks to the right.
            s.left[start + i] += float(sample * (k % 2 == 0 ? 1.0 : 0.85));
            s.right[start + i] += float(sample * (k % 2 == 0 ? 0.85 : 1.0));
        }
    }
    // No edge fades are needed here: the loop begins and ends in silence.
    s.normalize(0.3);
    return s;
}

// Rain: soft filtered noise with scattered drops, cross-faded onto its own start
// so the loop has no seam.
Stereo rain(int rate)
{
    const double seconds = 57.074;
    const double crossfade = 1.0;
    // One second longer than the loop; the surplus is what gets blended over the start.
    Stereo raw(seconds + crossfade, rate);
    Random random{0x2545f491u};
    double lowL = 0, lowR = 0, bandL = 0, bandR = 0;
    for (std::size_t i = 0; i < raw.frames(); ++i) {
        // A running average that follows the noise by 8 % a frame, which dulls the hiss above
        // roughly 600 Hz. The much slower band values track what drifts below about 14 Hz, and
        // subtracting them removes it. Each side draws its own noise, so the rain sounds wide.
        lowL += 0.08 * (random.bipolar() - lowL);
        lowR += 0.08 * (random.bipolar() - lowR);
        bandL += 0.002 * (lowL - bandL);
        bandR += 0.002 * (lowR - bandR);
        const double t = double(i) / rate;
        // The loudness drifts between 0.7 and 1.0 every 13 s.
        const double swell = 0.85 + 0.15 * std::sin(2 * pi * t / 13.0);
        raw.left[i] = float((lowL - bandL) * swell);
        raw.right[i] = float((lowR - bandR) * swell);
    }
    const double dropsPerSecond = 25.0;
    for (double t = 0; t < seconds + crossfade;) {
        // Random gaps averaging 0.04 s; a draw of 0.5 gives about 0.028 s. next() stays below 1,
        // so the logarithm never sees zero. The last step may pass the end of the buffer, where
        // the bound on the inner loop writes nothing.
        t += -std::log(1.0 - random.next()) / dropsPerSecond;
        const double pitch = 1800.0 + 2600.0 * random.next();
        // The product of two draws makes quiet drops far more common than loud ones: the average
        // is about 0.11 in a range of 0.05 to 0.30.
        const double gain = 0.05 + 0.25 * random.next() * random.next();
        const double pan = random.next();
        const auto start = std::size_t(t * rate);
        for (std::size_t i = 0; i < std::size_t(0.03 * rate) && start + i < raw.frames(); ++i) {
            const double u = double(i) / rate;
            // The factor (1 - 2u) lets the pitch slide down, by about 12 % at the end of the 30
            // ms.
            const double drop =
                gain * std::exp(-u / 0.006) * std::sin(2 * pi * pitch * u * (1 - 2 * u));
            raw.left[start + i] += float(drop * (1 - pan));
            raw.right[start + i] += float(drop * pan);
        }
    }
    Stereo s(seconds, rate);
    // 44100 frames, exactly what raw has beyond the loop, so the index s.frames() + i stays in
    // range.
    const auto fade = std::size_t(crossfade * rate);
    for (std::size_t i = 0; i < s.frames(); ++i) {
        s.left[i] = raw.left[i];
        s.right[i] = raw.right[i];
        if (i < fade) {
            const double x = double(i) / double(fade);
            // Equal-power weights: the two stretches are unrelated noise, and straight-line
            // weights would make the rain dip midway. At i = 0 the output is raw's frame
            // s.frames(), the one that follows the loop's last frame, so the wrap continues the
            // same noise.
            const double a = std::sin(pi / 2 * x);
            const double b = std::cos(pi / 2 * x);
            s.left[i] = float(a * raw.left[i] + b * raw.left[s.frames() + i]);
            s.right[i] = float(a * raw.right[i] + b * raw.right[s.frames() + i]);
        }
    }
    // Fading the edges here would put an audible gap into every repeat.
    s.normalize(0.5);
    return s;
}

// The editor chunks a sound editor leaves after the samples.
std::vector<Chunk> editorChunks()
{
    std::vector<Chunk> chunks;
    Chunk cue{"cue ", {}};
    put32(cue.body, 1); // one cue point
    put32(cue.body, 1); // its id
    put32(cue.body, 0); // position
    cue.body.insert(cue.body.end(), {'d', 'a', 't', 'a'});
    put32(cue.body, 0); // chunk start
    put32(cue.body, 0); // block start
    put32(cue.body, 0); // sample offset
    chunks.push_back(cue);

    Chunk list{"LIST", {'I', 'N', 'F', 'O', 'I', 'S', 'F', 'T'}};
    const std::string software = "Hourbloom sound generator";
    // The length counts the closing zero: 25 characters and 1 make 26.
    put32(list.body, std::uint32_t(software.size() + 1));
    list.body.insert(list.body.end(), software.begin(), software.end());
    list.body.push_back(0);
    // This pads the entry inside the list; putChunk() only pads the list as a whole.
    if (list.body.size() % 2 != 0) {
        list.body.push_back(0);
    }
    chunks.push_back(list);

    // Filled with zeros, so the short description is terminated and the other fields are blank.
    Chunk bext{"bext", std::vector<char>(602, 0)};
    const std::string description = "Rain, loop";
    std::copy(description.begin(), description.end(), bext.body.begin());
    chunks.push_back(bext);

    // A chunk no standard knows, with an odd size, as editors write them.
    chunks.push_back(Chunk{"hbpv", {'h', 'b', 'l', 'o', 'o', 'm', '1'}});
    return chunks;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIRECTORY\n", argv[0]);
        return 2;
    }
    const std::filesystem::path dir(argv[1]);
    // Creates missing parents too and accepts a directory that is already there.
    std::filesystem::create_directories(dir);
    const int cd = 44100;

    // Encoded once and written under two names, for work and for break.
    const std::vector<char> middle = encode(WavShape{}, middleChime(cd).interleaved());
    // All the sounds are made before the first file is written. Where a shape is spelled out, its
    // rate has to repeat the one given to the synthesis, as with 24000 for the ticking; otherwise
    // the sound would play at the wrong speed and pitch.
    const struct
    {
        const char* name;
        std::vector<char> bytes;
    } files[] = {
        {"work_start.wav", encode(WavShape{}, workStart(cd).interleaved())},
        {"work_middle.wav", middle},
        {"work_end.wav", encode(WavShape{}, workEnd(cd).interleaved())},
        {"break_start.wav",
         encode(WavShape{2, cd, 24, Header::Extensible, true, {}}, breakStart(cd).interleaved())},
        {"break_middle.wav", middle},
        {"break_end.wav",
         encode(WavShape{2, cd, 16, Header::Format18, false, {}}, breakEnd(cd).interleaved())},
        {"work_tick.wav",
         encode(WavShape{2, 24000, 16, Header::Plain16, false, {}}, ticking(24000).interleaved())},
        {"white_noise.wav", encode(WavShape{2, cd, 16, Header::Plain16, false, editorChunks()},
                                   rain(cd).interleaved())},
    };
    // Stops at the first file that fails; those written before it stay.
    for (const auto& file : files) {
        if (!writeFile(dir / file.name, file.bytes)) {
            std::fprintf(stderr, "cannot write %s\n", (dir / file.name).c_str());
            return 1;
        }
    }
    return 0;
}
