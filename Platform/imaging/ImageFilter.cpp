/*
 * Keeps a table of built-in filters and turns a filter's keyed values into an `ImageRecipe`. Each
 * table entry gives a name, the accepted inputs with their kinds and defaults, and a function that
 * builds the result. An `ImageFilter` points at its entry and owns a map of values: `setValue`
 * checks key and kind against the entry, and `outputImage` hands the map to the entry's function
 * through a `Reader`. Because kinds are checked on the way in, the typed reads on the way out find
 * the type they ask for. The result is not cached, so each `outputImage` call builds the recipe
 * again.
 */
#include "Platform/imaging/ImageFilter.h"

#include "Platform/imaging/internal/ImageFilterKernels.h"

#include <algorithm>
#include <array>
#include <functional>
#include <limits>
#include <stdexcept>

namespace platform {

namespace {

enum class InputKind { number, vector, image, transform, color };

struct FilterInput {
    std::string key;
    InputKind kind;
    // Empty for image inputs, which is how `setDefaults` knows to leave them alone.
    std::optional<ImageFilterValue> defaultValue;
};

using Values = std::map<std::string, ImageFilterValue, std::less<>>;

InputKind kindOf(const ImageFilterValue& value)
{
    // Must follow the order of the alternatives in `ImageFilterValue`, as the variant's index
    // picks the entry: a `std::vector<double>` has index 1 and gives `vector`. A new alternative
    // needs its kind at the same position.
    constexpr std::array kinds{
        InputKind::number, InputKind::vector, InputKind::image, InputKind::transform, InputKind::color};
    return kinds[value.index()];
}

// What a filter reads from its values; a missing value reads as nothing.
class Reader {
public:
    explicit Reader(const Values& values_) : values(values_) {}

    std::optional<ImageRecipe> image(std::string_view key) const { return get<ImageRecipe>(key); }
    double number(std::string_view key) const { return get<double>(key).value_or(0); }
    // Gives four components whatever was stored: short vectors are filled up with zeros and
    // anything past the fourth is dropped, so {6500, 0} reads as {6500, 0, 0, 0}.
    std::array<double, 4> vector(std::string_view key) const
    {
        std::array<double, 4> components{};
        const auto stored = get<std::vector<double>>(key).value_or(std::vector<double>{});
        std::copy_n(stored.begin(), std::min(stored.size(), components.size()), components.begin());
        return components;
    }
    Point point(std::string_view key) const
    {
        const auto v = vector(key);
        return {v[0], v[1]};
    }
    AffineTransform transform(std::string_view key) const
    {
        return get<AffineTransform>(key).value_or(AffineTransform{});
    }
    ImageColor color(std::string_view key) const { return get<ImageColor>(key).value_or(ImageColor::black()); }

private:
    // Throws `std::bad_variant_access` when the stored value is not a `T`. The kind check in
    // `setValue` prevents that only while each table entry reads a key with the method that
    // matches its declared kind.
    template <typename T> std::optional<T> get(std::string_view key) const
    {
        // The map's transparent comparator allows this search by `string_view` without building a
        // string.
        const auto found = values.find(key);
        if (found == values.end())
            return std::nullopt;
        return std::get<T>(found->second);
    }

    // Held by reference, so a reader must not outlive the filter's map; `outputImage` makes one
    // for a single call.
    const Values& values;
};

FilterInput imageInput(std::string key)
{
    return {std::move(key), InputKind::image, std::nullopt};
}

FilterInput numberInput(std::string key, double defaultValue)
{
    return {std::move(key), InputKind::number, defaultValue};
}

FilterInput vectorInput(std::string key, std::vector<double> defaultValue)
{
    return {std::move(key), InputKind::vector, std::move(defaultValue)};
}

// Applies a one-image filter when its input image is set.
template <typename Apply> std::function<std::optional<ImageRecipe>(const Reader&)> onImage(Apply apply)
{
    // The callable is captured by value because the returned function stays in the static table
    // long after this call.
    return [apply](const Reader& reader) -> std::optional<ImageRecipe> {
        const auto image = reader.image(ImageFilter::inputImageKey);
        if (!image)
            return std::nullopt;
        return apply(*image, reader);
    };
}

// Applies a two-image filter when both images are set.
template <typename Apply> std::function<std::optional<ImageRecipe>(const Reader&)> onImages(Apply apply)
{
    return [apply](const Reader& reader) -> std::optional<ImageRecipe> {
        const auto image = reader.image(ImageFilter::inputImageKey);
        const auto background = reader.image(ImageFilter::inputBackgroundImageKey);
        // One missing image is enough to give no output; the background does not stand in for the
        // input image, nor the other way round.
        if (!image || !background)
            return std::nullopt;
        return apply(*image, *background);
    };
}

} // namespace

// The header only declares this type, so the input kinds and the reader stay local to the
// implementation.
struct ImageFilter::Definition {
    std::string name;
    std::vector<FilterInput> inputs;
    std::function<std::optional<ImageRecipe>(const Reader&)> apply;
};

namespace {

// Built on the first call and constant from then on. Filters keep pointers to its elements, so the
// vector must never grow or be reordered after that.
const std::vector<ImageFilter::Definition>& definitions()
{
    namespace kernels = imageFilterKernels;
    // The default crop starts at -huge / 2 and is `huge` wide, so its far edge lies at huge / 2.
    // Starting at `huge` or doubling the width would overflow to infinity.
    constexpr double huge = std::numeric_limits<double>::max();
    static const std::vector<ImageFilter::Definition> all{
        {"CIAffineTransform", {imageInput("inputImage"), {"inputTransform", InputKind::transform, AffineTransform{}}},
            onImage([](const ImageRecipe& image, const Reader& reader) {
                // A transform that cannot be inverted yields the empty image here, not none, so
                // the output still has a value.
                return image.transformed(reader.transform("inputTransform"));
            })},
        {"CIColorControls",
            {imageInput("inputImage"), numberInput("inputSaturation", 1), numberInput("inputBrightness", 0),
                numberInput("inputContrast", 1)},
            onImage([](const ImageRecipe& image, const Reader& reader) {
                // The kernel takes brightness, contrast, saturation, while the inputs are listed
                // with saturation first. All are doubles, so a swapped pair would compile
                // unnoticed.
                return kernels::colorControls(image, reader.number("inputBrightness"), reader.number("inputContrast"),
                    reader.number("inputSaturation"));
            })},
        {"CIColorMatrix",
            {imageInput("inputImage"), vectorInput("inputRVector", {1, 0, 0, 0}),
                vectorInput("inputGVector", {0, 1, 0, 0}), vectorInput("inputBVector", {0, 0, 1, 0}),
                vectorInput("inputAVector", {0, 0, 0, 1}), vectorInput("inputBiasVector", {0, 0, 0, 0})},
            onImage([](const ImageRecipe& image, const Reader& reader) {
                // The defaults are the rows of an identity matrix and a zero bias. A vector set
                // with fewer than four numbers has its remaining coefficients read as 0, not as
                // these defaults.
                return kernels::colorMatrix(image, reader.vector("inputRVector"), reader.vector("inputGVector"),
                    reader.vector("inputBVector"), reader.vector("inputAVector"), reader.vector("inputBiasVector"));
            })},
        {"CICrop", {imageInput("inputImage"), vectorInput("inputRectangle", {-huge / 2, -huge / 2, huge, huge})},
            onImage([](const ImageRecipe& image, const Reader& reader) {
                // Components are x, y, width, height. A vector of just {10, 20} therefore reads as
                // a rectangle of zero size; negative sizes are left to `cropped`, which
                // standardizes them.
                const auto r = reader.vector("inputRectangle");
                return image.cropped(Rect(r[0], r[1], r[2], r[3]));
            })},
        {"CIExposureAdjust", {imageInput("inputImage"), numberInput("inputEV", 0)},
            onImage([](const ImageRecipe& image, const Reader& reader) {
                return kernels::exposureAdjust(image, reader.number("inputEV"));
            })},
        {"CIGammaAdjust", {imageInput("inputImage"), numberInput("inputPower", 1)},
            onImage([](const ImageRecipe& image, const Reader& reader) {
                return kernels::gammaAdjust(image, reader.number("inputPower"));
            })},
        {"CIHighlightShadowAdjust",
            {imageInput("inputImage"), numberInput("inputHighlightAmount", 1), numberInput("inputShadowAmount", 0)},
            onImage([](const ImageRecipe& image, const Reader& reader) {
                return kernels::highlightShadowAdjust(
                    image, reader.number("inputHighlightAmount"), reader.number("inputShadowAmount"));
            })},
        {"CIHueAdjust", {imageInput("inputImage"), numberInput("inputAngle", 0)},
            onImage([](const ImageRecipe& image, const Reader& reader) {
                return kernels::hueAdjust(image, reader.number("inputAngle"));
            })},
        {"CILightenBlendMode", {imageInput("inputImage"), imageInput("inputBackgroundImage")},
            onImages([](const ImageRecipe& image, const ImageRecipe& background) {
                return kernels::lightenBlend(image, background);
            })},
        {"CINoiseReduction",
            {imageInput("inputImage"), numberInput("inputNoiseLevel", 0.02), numberInput("inputSharpness", 0.4)},
            onImage([](const ImageRecipe& image, const Reader& reader) {
                return kernels::noiseReduction(
                    image, reader.number("inputNoiseLevel"), reader.number("inputSharpness"));
            })},
        {"CISepiaTone", {imageInput("inputImage"), numberInput("inputIntensity", 1)},
            onImage([](const ImageRecipe& image, const Reader& reader) {
                return kernels::sepiaTone(image, reader.number("inputIntensity"));
            })},
        {"CISourceOverCompositing", {imageInput("inputImage"), imageInput("inputBackgroundImage")},
            onImages([](const ImageRecipe& image, const ImageRecipe& background) {
                // The order matters: "inputImage" lies on top and "inputBackgroundImage" shows
                // through where it is transparent.
                return image.compositedOver(background);
            })},
        {"CITemperatureAndTint",
            {imageInput("inputImage"), vectorInput("inputNeutral", {6500, 0}),
                vectorInput("inputTargetNeutral", {6500, 0})},
            onImage([](const ImageRecipe& image, const Reader& reader) {
                return kernels::temperatureAndTint(
                    image, reader.point("inputNeutral"), reader.point("inputTargetNeutral"));
            })},
        {"CIConstantColorGenerator", {{"inputColor", InputKind::color, ImageColor::black()}},
            [](const Reader& reader) -> std::optional<ImageRecipe> {
                // Needs no input image, so it bypasses `onImage` and gives an output straight
                // after creation, with infinite extent.
                return ImageRecipe::filled(reader.color("inputColor"));
            }},
    };
    return all;
}

// The pointer refers into the definition's own list and stays valid as long as the table does;
// null means the filter has no such key.
const FilterInput* findInput(const ImageFilter::Definition& definition, std::string_view key)
{
    const auto found = std::find_if(
        definition.inputs.begin(), definition.inputs.end(), [key](const FilterInput& input) { return input.key == key; });
    return found == definition.inputs.end() ? nullptr : &*found;
}

} // namespace

// Stores the address, not a copy, so the definition must outlive the filter and its copies. Table
// entries do, being static.
ImageFilter::ImageFilter(const Definition& definition_) : definition(&definition_)
{
    setDefaults();
}

// The name must match exactly, including upper and lower case and the "CI" prefix.
std::optional<ImageFilter> ImageFilter::named(std::string_view name)
{
    for (const Definition& candidate : definitions()) {
        if (candidate.name == name)
            return ImageFilter(candidate);
    }
    return std::nullopt;
}

const std::string& ImageFilter::name() const
{
    return definition->name;
}

// Keys come in table order and include inputs that have no value yet.
std::vector<std::string> ImageFilter::inputKeys() const
{
    std::vector<std::string> keys;
    for (const FilterInput& input : definition->inputs)
        keys.push_back(input.key);
    return keys;
}

void ImageFilter::setDefaults()
{
    for (const FilterInput& input : definition->inputs) {
        if (input.defaultValue)
            values.insert_or_assign(input.key, *input.defaultValue);
    }
}

// Both checks come before the map is touched, so a throwing call leaves the earlier value in
// place.
void ImageFilter::setValue(std::string_view key, ImageFilterValue value)
{
    const FilterInput* input = findInput(*definition, key);
    if (input == nullptr)
        throw std::invalid_argument(definition->name + " has no input " + std::string(key));
    if (kindOf(value) != input->kind)
        throw std::invalid_argument(definition->name + ": wrong kind of value for " + std::string(key));
    values.insert_or_assign(input->key, std::move(value));
}

// An unknown key gives none, just like an image that has not been set; unlike `setValue`, it does
// not throw.
std::optional<ImageFilterValue> ImageFilter::value(std::string_view key) const
{
    const auto found = values.find(key);
    if (found == values.end())
        return std::nullopt;
    return found->second;
}

std::optional<ImageRecipe> ImageFilter::outputImage() const
{
    return definition->apply(Reader(values));
}

} // namespace platform
