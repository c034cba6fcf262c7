#include "Platform/imaging/internal/ImageRecipePixelPass.h"

#include "Platform/imaging/PixelVectors.h"

#include <vips/vips8>

#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>

using vips::VImage;

namespace platform {

namespace {

using pixelVectors::Floats;
using pixelVectors::Ints;

// Bytes as fractions of 255, sixteen at a time.
void widen(const std::uint8_t* bytes, std::size_t count, float* floats)
{
    std::size_t i = 0;
    for (; i + 16 <= count; i += 16) {
        pixelVectors::Words words;
        std::memcpy(&words, bytes + i, sizeof words);
        Floats first = pixelVectors::bytesAt<0>(words) / 255.0F;
        Floats second = pixelVectors::bytesAt<1>(words) / 255.0F;
        Floats third = pixelVectors::bytesAt<2>(words) / 255.0F;
        Floats fourth = pixelVectors::bytesAt<3>(words) / 255.0F;
        pixelVectors::transpose(first, second, third, fourth);
        pixelVectors::store(floats + i, first);
        pixelVectors::store(floats + i + 4, second);
        pixelVectors::store(floats + i + 8, third);
        pixelVectors::store(floats + i + 12, fourth);
    }
    for (; i < count; ++i)
        floats[i] = static_cast<float>(bytes[i]) / 255.0F;
}

// Mark the images a pass or a widening gives, with the state that makes them.
constexpr const char* passKey = "platform-pixel-pass";
constexpr const char* wideningKey = "platform-widening";

struct Widening {
    VImage input; // kept alive as long as the output
};

// The row functions a pass runs and the images they read. A pass that reads
// another pass's pixels, or floats widened from 8-bit pixels, takes over that
// pass's functions or the 8-bit image instead: a chain of passes, such as a
// blend of several frames composited over a background, then runs as one,
// each row going through every function while it is in the cache, where each
// pass would write a strip of floats for the next to read.
struct Pass {
    // An input row of a step: a row of `sources[index]`, or the row an
    // earlier step, `steps[index]`, computed.
    struct Argument {
        bool fromStep = false;
        std::size_t index = 0;
    };
    struct Step {
        ImageRecipePixelPass::RowFunction function;
        std::vector<Argument> arguments;
        bool inPlace = false;
    };
    // The last step writes the pass's own pixels.
    static constexpr std::size_t outputRow = static_cast<std::size_t>(-1);

    std::vector<VImage> sources; // kept alive as long as the output: 8-bit ones as they are, the others as floats
    std::vector<Step> steps;     // in order; the last one gives the pass's pixels
    // Where each step writes: its own row of floats, or, where a step that
    // changes its first input in place is the only reader of an earlier
    // step, the row that step writes (the output for the last one).
    std::vector<std::size_t> rowOf;
    // Whether a step's first input is an 8-bit source that nothing else
    // reads, widened straight into the step's row rather than into a row of
    // its own and copied.
    std::vector<bool> widensInto;
    std::vector<bool> widenedBySteps; // for each source

    // Plans the rows once the steps are known.
    void planRows()
    {
        std::vector<int> stepReaders(steps.size());
        std::vector<int> sourceReaders(sources.size());
        for (const Step& step : steps) {
            for (const Argument& argument : step.arguments)
                ++(argument.fromStep ? stepReaders : sourceReaders)[argument.index];
        }
        rowOf.resize(steps.size());
        for (std::size_t s = 0; s < steps.size(); ++s)
            rowOf[s] = s;
        rowOf.back() = outputRow;
        widensInto.assign(steps.size(), false);
        widenedBySteps.assign(sources.size(), false);
        for (std::size_t s = steps.size(); s-- > 0;) {
            const Step& step = steps[s];
            if (!step.inPlace || step.arguments.empty())
                continue;
            const Argument& first = step.arguments.front();
            if (first.fromStep && stepReaders[first.index] == 1) {
                rowOf[first.index] = rowOf[s];
            } else if (!first.fromStep && sourceReaders[first.index] == 1
                && sources[first.index].format() == VIPS_FORMAT_UCHAR) {
                widensInto[s] = true;
                widenedBySteps[first.index] = true;
            }
        }
    }

    Argument argument(const VImage& input)
    {
        GObject* image = G_OBJECT(input.get_image());
        if (const auto* inner = static_cast<const Pass*>(g_object_get_data(image, passKey)))
            return takingOver(*inner);
        const auto* widening = static_cast<const Widening*>(g_object_get_data(image, wideningKey));
        if (widening && widening->input.bands() == 4)
            return source(widening->input);
        return source(input.format() == VIPS_FORMAT_UCHAR ? input : input.cast(VIPS_FORMAT_FLOAT));
    }

private:
    Argument source(const VImage& image)
    {
        for (std::size_t i = 0; i < sources.size(); ++i) {
            if (sources[i].get_image() == image.get_image())
                return {false, i};
        }
        sources.push_back(image);
        return {false, sources.size() - 1};
    }

    Argument takingOver(const Pass& inner)
    {
        std::vector<Argument> innerSources;
        innerSources.reserve(inner.sources.size());
        for (const VImage& image : inner.sources)
            innerSources.push_back(source(image));
        const std::size_t firstStep = steps.size();
        for (const Step& step : inner.steps) {
            Step copied{step.function, {}, step.inPlace};
            for (const Argument& argument : step.arguments)
                copied.arguments.push_back(
                    argument.fromStep ? Argument{true, firstStep + argument.index} : innerSources[argument.index]);
            steps.push_back(std::move(copied));
        }
        return {true, steps.size() - 1};
    }
};

// A thread's regions of the sources, with a row of floats for each 8-bit
// source (widened there row by row: an 8-bit source never passes through a
// whole strip of floats) and for each step but the last.
struct PassSequence {
    std::vector<VipsRegion*> regions;
    std::vector<std::vector<float>> widenedRows;
    std::vector<const float*> sourceRows;
    std::vector<std::vector<float>> stepRows;
    std::vector<const float*> arguments;
};

int stopPass(void* sequence, void*, void*)
{
    auto* state = static_cast<PassSequence*>(sequence);
    for (VipsRegion* region : state->regions)
        g_object_unref(region);
    delete state;
    return 0;
}

void* startPass(VipsImage*, void* data, void*)
{
    const auto* pass = static_cast<const Pass*>(data);
    auto* state = new PassSequence;
    for (const VImage& input : pass->sources) {
        VipsRegion* region = vips_region_new(input.get_image());
        if (region == nullptr) {
            stopPass(state, nullptr, nullptr);
            return nullptr;
        }
        state->regions.push_back(region);
    }
    state->widenedRows.resize(pass->sources.size());
    state->sourceRows.resize(pass->sources.size());
    state->stepRows.resize(pass->steps.size() - 1);
    return state;
}

int generatePassRegion(VipsRegion* out, void* sequence, void* data, void*, gboolean*)
{
    auto* state = static_cast<PassSequence*>(sequence);
    const auto* pass = static_cast<const Pass*>(data);
    const VipsRect& area = out->valid;
    const auto floatsPerRow = 4 * static_cast<std::size_t>(area.width);
    for (std::size_t i = 0; i < state->regions.size(); ++i) {
        if (vips_region_prepare(state->regions[i], &area) != 0)
            return -1;
        if (pass->sources[i].format() == VIPS_FORMAT_UCHAR && !pass->widenedBySteps[i])
            state->widenedRows[i].resize(floatsPerRow);
    }
    for (auto& row : state->stepRows)
        row.resize(floatsPerRow);
    for (int y = area.top; y < area.top + area.height; ++y) {
        auto* outputRow = reinterpret_cast<float*>(VIPS_REGION_ADDR(out, area.left, y));
        const auto rowOfStep = [&](std::size_t step) {
            const std::size_t row = pass->rowOf[step];
            return row == Pass::outputRow ? outputRow : state->stepRows[row].data();
        };
        for (std::size_t i = 0; i < state->regions.size(); ++i) {
            const VipsPel* row = VIPS_REGION_ADDR(state->regions[i], area.left, y);
            if (pass->sources[i].format() != VIPS_FORMAT_UCHAR) {
                state->sourceRows[i] = reinterpret_cast<const float*>(row);
            } else if (!pass->widenedBySteps[i]) {
                widen(row, floatsPerRow, state->widenedRows[i].data());
                state->sourceRows[i] = state->widenedRows[i].data();
            }
        }
        for (std::size_t s = 0; s < pass->steps.size(); ++s) {
            const Pass::Step& step = pass->steps[s];
            float* output = rowOfStep(s);
            state->arguments.clear();
            for (const Pass::Argument& argument : step.arguments)
                state->arguments.push_back(argument.fromStep ? rowOfStep(argument.index) : state->sourceRows[argument.index]);
            if (pass->widensInto[s]) {
                const std::size_t source = step.arguments.front().index;
                widen(VIPS_REGION_ADDR(state->regions[source], area.left, y), floatsPerRow, output);
                state->arguments.front() = output;
            }
            step.function(state->arguments, output, area.width);
        }
    }
    return 0;
}

int generateFloats(VipsRegion* out, void* sequence, void*, void*, gboolean*)
{
    auto* in = static_cast<VipsRegion*>(sequence);
    const VipsRect& area = out->valid;
    if (vips_region_prepare(in, &area) != 0)
        return -1;
    const auto count = static_cast<std::size_t>(area.width) * static_cast<std::size_t>(out->im->Bands);
    for (int y = area.top; y < area.top + area.height; ++y)
        widen(VIPS_REGION_ADDR(in, area.left, y), count, reinterpret_cast<float*>(VIPS_REGION_ADDR(out, area.left, y)));
    return 0;
}

struct Quantising {
    VImage input; // kept alive as long as the output
    std::array<int, 4> indices;
};

// Four pixels, premultiplied, as 8-bit pixels: red, green, blue and alpha of
// each at the bytes `shifts` / 8 of its 32-bit word.
void quantise(const float* pixels, const std::array<int, 4>& shifts, std::uint8_t* bytes)
{
    static_assert(std::endian::native == std::endian::little, "pixels are packed into little-endian words");
    Floats red = pixelVectors::load(pixels);
    Floats green = pixelVectors::load(pixels + 4);
    Floats blue = pixelVectors::load(pixels + 8);
    Floats alpha = pixelVectors::load(pixels + 12);
    pixelVectors::transpose(red, green, blue, alpha);
    // No colour above its alpha; NaN fails every comparison and ends at 0.
    red = alpha < red ? alpha : red;
    green = alpha < green ? alpha : green;
    blue = alpha < blue ? alpha : blue;
    alpha = 1 < alpha ? Floats{} + 1 : alpha;
    const auto rounded = [](Floats value) {
        value = value * 255.0F + 0.5F;
        value = value > 0 ? value : 0;
        value = value < 255 ? value : 255;
        return __builtin_convertvector(value, Ints);
    };
    const Ints words = (rounded(red) << shifts[0]) | (rounded(green) << shifts[1]) | (rounded(blue) << shifts[2])
        | (rounded(alpha) << shifts[3]);
    std::memcpy(bytes, &words, sizeof words);
}

int generateBytes(VipsRegion* out, void* sequence, void*, void* data, gboolean*)
{
    auto* in = static_cast<VipsRegion*>(sequence);
    const auto& indices = static_cast<const Quantising*>(data)->indices;
    const std::array<int, 4> shifts{8 * indices[0], 8 * indices[1], 8 * indices[2], 8 * indices[3]};
    const VipsRect& area = out->valid;
    if (vips_region_prepare(in, &area) != 0)
        return -1;
    for (int y = area.top; y < area.top + area.height; ++y) {
        const auto* pixels = reinterpret_cast<const float*>(VIPS_REGION_ADDR(in, area.left, y));
        auto* bytes = reinterpret_cast<std::uint8_t*>(VIPS_REGION_ADDR(out, area.left, y));
        int x = 0;
        for (; x + 4 <= area.width; x += 4)
            quantise(pixels + 4 * x, shifts, bytes + 4 * x);
        if (x == area.width)
            continue;
        // The last pixels of a row, through a group of four.
        const auto rest = static_cast<std::size_t>(area.width - x);
        std::array<float, 16> group{};
        std::array<std::uint8_t, 16> groupBytes{};
        std::memcpy(group.data(), pixels + 4 * x, 4 * sizeof(float) * rest);
        quantise(group.data(), shifts, groupBytes.data());
        std::memcpy(bytes + 4 * x, groupBytes.data(), 4 * rest);
    }
    return 0;
}

// An image whose regions `generate` computes from the same regions of
// `state->input`, in `format`; the image owns the state.
template <typename State>
VImage generatedFrom(State* state, VipsBandFormat format, VipsGenerateFn generate)
{
    VipsImage* out = vips_image_new();
    g_signal_connect(out, "postclose", G_CALLBACK(+[](VipsImage*, gpointer data) { delete static_cast<State*>(data); }), state);
    const VImage result(out);
    VipsImage* in = state->input.get_image();
    if (vips_image_pipelinev(out, VIPS_DEMAND_STYLE_THINSTRIP, in, nullptr) != 0)
        throw vips::VError();
    out->BandFmt = format;
    if (vips_image_generate(out, vips_start_one, generate, vips_stop_one, in, state) != 0)
        throw vips::VError();
    return result;
}

} // namespace

VImage ImageRecipePixelPass::toFloats(const VImage& input)
{
    auto* widening = new Widening{input};
    const VImage floats = generatedFrom(widening, VIPS_FORMAT_FLOAT, generateFloats);
    g_object_set_data(G_OBJECT(floats.get_image()), wideningKey, widening);
    return floats;
}

VImage ImageRecipePixelPass::toBytes(const VImage& input, std::array<int, 4> byteIndices)
{
    // Floats are taken as they are: a cast, even to the same format, is an
    // operation the library's cache keeps, and with it the whole chain of the
    // frame and the bitmaps it reads, long after the frame is drawn.
    const VImage floats = input.format() == VIPS_FORMAT_FLOAT ? input : input.cast(VIPS_FORMAT_FLOAT);
    return generatedFrom(new Quantising{floats, byteIndices}, VIPS_FORMAT_UCHAR, generateBytes);
}

VImage ImageRecipePixelPass::run(const std::vector<VImage>& inputs, RowFunction function, bool inPlace)
{
    auto* pass = new Pass;
    Pass::Step step{std::move(function), {}, inPlace};
    for (const VImage& input : inputs)
        step.arguments.push_back(pass->argument(input));
    pass->steps.push_back(std::move(step));
    pass->planRows();
    VipsImage* out = vips_image_new();
    g_signal_connect(
        out, "postclose", G_CALLBACK(+[](VipsImage*, gpointer data) { delete static_cast<Pass*>(data); }), pass);
    g_object_set_data(G_OBJECT(out), passKey, pass);
    const std::size_t sourceCount = pass->sources.size();
    auto** array = static_cast<VipsImage**>(vips_malloc(VIPS_OBJECT(out), sizeof(VipsImage*) * (sourceCount + 1)));
    for (std::size_t i = 0; i < sourceCount; ++i)
        array[i] = pass->sources[i].get_image();
    array[sourceCount] = nullptr;
    const VImage result(out);
    if (vips_image_pipeline_array(out, VIPS_DEMAND_STYLE_THINSTRIP, array) != 0)
        throw vips::VError();
    out->BandFmt = VIPS_FORMAT_FLOAT;
    if (vips_image_generate(out, startPass, generatePassRegion, stopPass, pass, nullptr) != 0)
        throw vips::VError();
    return result;
}

} // namespace platform
