#include "Platform/imaging/internal/JpegFileDecoder.h"

#include "Platform/foundation/Diagnostics.h"
#include "Platform/imaging/internal/ImagingFailure.h"

#include <vips/vips8>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>

using vips::VImage;

namespace platform {

namespace {

// Large enough that the decoder runs short of buffered bytes only once a
// megabyte, not once every few kilobytes.
constexpr std::size_t inputChunkSize = std::size_t{1} << 20;

// One file's decode, owned by the image it fills and freed with it.
struct Decoding {
    std::string path;
    int shrink = 1;
    int width = 0;
    int height = 0;
    int bands = 0;

    std::FILE* file = nullptr;
    std::unique_ptr<JOCTET[]> input; // inputChunkSize bytes while decoding
    std::size_t inputRead = 0;       // bytes of `input` read from the file
    std::size_t inputGiven = 0;      // bytes of `input` given to the decoder
    // Past the header: a marker the entropy decoder meets ends a scan.
    bool inScans = false;
    // Adobe's ink files store each ink inverted, which the image library's
    // loader undoes.
    bool invertsInk = false;
    jpeg_decompress_struct info{};
    jpeg_source_mgr source{};
    jpeg_error_mgr errors{};
    std::jmp_buf failed{};
    bool created = false;
    // A row of the decoder's own width, when rounding up at a reduced scale
    // makes it wider than the image.
    std::vector<JSAMPLE> wideRow;
    int nextRow = 0;
    std::string failure;
    // Where the failure goes for the thread that asked for the pixels.
    std::shared_ptr<ImagingFailure::DecodeNote> note;
    // The decoder's message, written from inside its C code, where nothing
    // may allocate or throw; `failure` takes it once back in ours.
    char decoderMessage[JMSG_LENGTH_MAX] = {};
    // Our own code threw (out of memory): the message is in `decoderMessage`.
    bool abandoned = false;
    // The decoder's first warning, empty until there is one; reported once,
    // when the decode ends. Fixed storage, like `decoderMessage`.
    char warning[JMSG_LENGTH_MAX] = {};

    ~Decoding() { close(); }

    void close()
    {
        if (warning[0] != '\0')
            reportDiagnostic(DiagnosticStream::standardError, path + ": " + warning);
        warning[0] = '\0';
        if (created)
            jpeg_destroy_decompress(&info);
        created = false;
        if (file)
            std::fclose(file);
        file = nullptr;
        input.reset();
        wideRow = {};
    }
};

Decoding& decodingOf(j_decompress_ptr info)
{
    return *static_cast<Decoding*>(info->client_data);
}

[[noreturn]] void failDecoding(j_common_ptr common)
{
    auto& decoding = decodingOf(reinterpret_cast<j_decompress_ptr>(common));
    (*common->err->format_message)(common, decoding.decoderMessage);
    std::longjmp(decoding.failed, 1);
}

// Stray bytes before a marker, a damaged restart marker and the like are
// repaired by the decoder as it goes; the picture is kept, as the image
// library's loader keeps it when told to fail on a truncated file only, and
// the first warning says what was repaired. A scan whose data ends at a
// marker before its rows do (a file cut short, then given an end marker)
// only gets a warning too, its missing rows grey: that fails the decode, as
// running out of the file does in `fillInput`.
void onWarning(j_common_ptr common, int level)
{
    if (level >= 0)
        return;
    if (common->err->msg_code == JWRN_HIT_MARKER)
        failDecoding(common);
    auto& decoding = decodingOf(reinterpret_cast<j_decompress_ptr>(common));
    if (decoding.warning[0] == '\0')
        (*common->err->format_message)(common, decoding.warning);
}

void startReading(j_decompress_ptr)
{
}

// Whether 0xff followed by `code` begins a marker the entropy decoders stop
// at: not a stuffed zero, nor a restart marker, which they read themselves.
bool endsEntropyData(JOCTET code)
{
    return code != 0 && (code < JPEG_RST0 || code > JPEG_RST0 + 7);
}

// The arithmetic decoder takes the data as ending at the first marker and
// decodes the rest of the scan from zeros, without a warning: a scan cut
// short, then given an end marker, would pass for whole with its last rows
// made up. The data is therefore given up to each marker only, so that the
// decoder asks for more just as it meets one; met before the scan's last row
// of blocks, the scan is cut short.
void noteMarkerMet(j_decompress_ptr info)
{
    if (decodingOf(info).inScans && info->arith_code && info->input_iMCU_row + 1 < info->total_iMCU_rows)
        WARNMS(info, JWRN_HIT_MARKER);
}

boolean fillInput(j_decompress_ptr info)
{
    auto& decoding = decodingOf(info);
    JOCTET* input = decoding.input.get();
    // A marker's two bytes are looked at together: a last byte is kept for
    // the next read.
    if (decoding.inputRead - decoding.inputGiven < 2) {
        const std::size_t kept = decoding.inputRead - decoding.inputGiven;
        std::memmove(input, input + decoding.inputGiven, kept);
        decoding.inputRead = kept + std::fread(input + kept, 1, inputChunkSize - kept, decoding.file);
        decoding.inputGiven = 0;
        if (decoding.inputRead == 0)
            ERREXIT(info, JERR_INPUT_EOF);
    }
    const std::size_t from = decoding.inputGiven;
    const std::size_t end = decoding.inputRead;
    if (input[from] == 0xff && from + 1 < end && endsEntropyData(input[from + 1]))
        noteMarkerMet(info);
    std::size_t to = from + 1;
    while (to < end) {
        const auto* found = static_cast<const JOCTET*>(std::memchr(input + to, 0xff, end - to));
        if (!found) {
            to = end;
            break;
        }
        to = static_cast<std::size_t>(found - input);
        if (to + 1 == end || endsEntropyData(input[to + 1]))
            break;
        ++to;
    }
    info->src->next_input_byte = input + from;
    info->src->bytes_in_buffer = to - from;
    decoding.inputGiven = to;
    return TRUE;
}

void skipInput(j_decompress_ptr info, long count)
{
    if (count <= 0)
        return;
    auto& source = *info->src;
    while (static_cast<std::size_t>(count) > source.bytes_in_buffer) {
        count -= static_cast<long>(source.bytes_in_buffer);
        fillInput(info);
    }
    source.next_input_byte += count;
    source.bytes_in_buffer -= static_cast<std::size_t>(count);
}

void stopReading(j_decompress_ptr)
{
}

// Opens the file and creates the decoder reading it. Returns false, with the
// reason kept, when the file does not open.
bool open(Decoding& decoding)
{
    decoding.file = std::fopen(decoding.path.c_str(), "rb");
    if (!decoding.file) {
        decoding.failure = "the file cannot be opened";
        return false;
    }
    decoding.input = std::make_unique_for_overwrite<JOCTET[]>(inputChunkSize);
    decoding.inputRead = 0;
    decoding.inputGiven = 0;
    // Set first: creating the decoder may already fail, and it keeps this.
    decoding.info.client_data = &decoding;
    decoding.info.err = jpeg_std_error(&decoding.errors);
    decoding.errors.error_exit = failDecoding;
    decoding.errors.emit_message = onWarning;
    jpeg_create_decompress(&decoding.info);
    decoding.created = true;
    decoding.source.init_source = startReading;
    decoding.source.fill_input_buffer = fillInput;
    decoding.source.skip_input_data = skipInput;
    decoding.source.resync_to_restart = jpeg_resync_to_restart;
    decoding.source.term_source = stopReading;
    decoding.info.src = &decoding.source;
    return true;
}

// Opens the file and starts the decoder at the header's scale. Returns false,
// with the reason kept, when the file is not the one the header described.
bool start(Decoding& decoding)
{
    if (!open(decoding))
        return false;
    jpeg_read_header(&decoding.info, TRUE);
    decoding.inScans = true;
    decoding.info.scale_num = 1;
    decoding.info.scale_denom = static_cast<unsigned>(decoding.shrink);
    // Ink comes as ink, YCCK turned into it, as the image library's loader
    // gives it.
    if (decoding.bands == 4) {
        decoding.info.out_color_space = JCS_CMYK;
        decoding.invertsInk = decoding.info.saw_Adobe_marker;
    }
    jpeg_start_decompress(&decoding.info);
    const auto& info = decoding.info;
    if (info.output_components != decoding.bands || static_cast<int>(info.output_width) < decoding.width
        || static_cast<int>(info.output_height) < decoding.height) {
        decoding.failure = "the file changed while it was read";
        return false;
    }
    if (static_cast<int>(info.output_width) > decoding.width)
        decoding.wideRow.resize(static_cast<std::size_t>(info.output_width) * info.output_components);
    return true;
}

// Reads the decoder's rows after those already decoded, and with them the
// rest of the picture's data, so that a scan cut short there fails too. The
// rows skipped are only entropy decoded; skipping to the very end would read
// nothing, so the last row is decoded.
void readToTheEnd(Decoding& decoding)
{
    auto& info = decoding.info;
    if (info.output_scanline + 1 < info.output_height)
        jpeg_skip_scanlines(&info, info.output_height - info.output_scanline - 1);
    if (info.output_scanline < info.output_height) {
        decoding.wideRow.resize(static_cast<std::size_t>(info.output_width) * info.output_components);
        JSAMPROW row = decoding.wideRow.data();
        jpeg_read_scanlines(&info, &row, 1);
    }
}

// Ends a decode the decoder failed, keeping its message.
void keepDecoderFailure(Decoding& decoding)
{
    // Never empty: an empty failure would pass the rows as decoded.
    decoding.failure = decoding.decoderMessage[0] != '\0' ? decoding.decoderMessage : "the JPEG data cannot be decoded";
    decoding.close();
}

// Decodes the rows `area` asks for, which follow the rows already decoded.
// Only plain values live here: a failure jumps back to the `setjmp`, which
// stands alone as the condition of its `if`, the only place C allows it.
void decodeRows(Decoding& decoding, VipsRegion* region, const VipsRect& area)
{
    if (setjmp(decoding.failed) != 0) {
        keepDecoderFailure(decoding);
        return;
    }
    if (!decoding.created && !start(decoding)) {
        decoding.close();
        return;
    }
    const std::size_t rowBytes = static_cast<std::size_t>(decoding.width) * decoding.bands;
    for (int y = area.top; y < area.top + area.height; ++y) {
        auto* target = reinterpret_cast<JSAMPLE*>(VIPS_REGION_ADDR(region, 0, y));
        JSAMPROW row = decoding.wideRow.empty() ? target : decoding.wideRow.data();
        jpeg_read_scanlines(&decoding.info, &row, 1);
        if (row != target)
            std::memcpy(target, row, rowBytes);
        if (decoding.invertsInk)
            std::transform(target, target + rowBytes, target, [](JSAMPLE ink) { return static_cast<JSAMPLE>(255 - ink); });
        decoding.nextRow = y + 1;
    }
    // The rows past the image's own (rounding up at a reduced scale) are
    // never needed, but their data must be whole; the file's tail is not read.
    if (decoding.nextRow == decoding.height) {
        readToTheEnd(decoding);
        decoding.close();
    }
}

// Reads the data after the rows the image was asked for: none when it was
// asked for every row, all of it when for none. Gives the reason it fails,
// or the reason the decode failed already: a cache in the pipeline may have
// kept that failure from the reading. Empty when every row reads.
std::string readRest(Decoding& decoding)
{
    if (decoding.abandoned)
        return decoding.decoderMessage;
    if (decoding.nextRow == decoding.height || !decoding.failure.empty())
        return decoding.failure;
    if (setjmp(decoding.failed) != 0) {
        keepDecoderFailure(decoding);
        return decoding.failure;
    }
    if (!decoding.created && !start(decoding)) {
        decoding.close();
        return decoding.failure;
    }
    readToTheEnd(decoding);
    decoding.nextRow = decoding.height;
    decoding.close();
    return {};
}

// Called from the image library's C code: no exception may leave it.
int generateDecodedRegion(VipsRegion* region, void*, void* decodingPointer, void*, gboolean*)
{
    auto& decoding = *static_cast<Decoding*>(decodingPointer);
    if (decoding.abandoned) {
        vips_error("jpegload", "%s", decoding.decoderMessage);
        return -1;
    }
    try {
        const VipsRect& area = region->valid;
        if (decoding.failure.empty() && (area.left != 0 || area.width != decoding.width || area.top != decoding.nextRow))
            decoding.failure = "rows were asked for out of order";
        if (decoding.failure.empty())
            decodeRows(decoding, region, area);
        if (decoding.failure.empty())
            return 0;
        decoding.note->record(decoding.failure);
        vips_error("jpegload", "%s", decoding.failure.c_str());
    } catch (const std::exception& error) {
        decoding.close();
        decoding.abandoned = true;
        std::snprintf(decoding.decoderMessage, sizeof decoding.decoderMessage, "%s", error.what());
        vips_error("jpegload", "%s", decoding.decoderMessage);
    }
    return -1;
}

void readHeader(Decoding& decoding)
{
    jpeg_read_header(&decoding.info, TRUE);
    decoding.inScans = true;
}

// Decodes every row at the smallest scale, into one reused row: the entropy
// decoder reads all the data at any scale.
void decodeAllRows(Decoding& decoding)
{
    readHeader(decoding);
    decoding.info.scale_num = 1;
    decoding.info.scale_denom = 8;
    jpeg_start_decompress(&decoding.info);
    decoding.wideRow.resize(static_cast<std::size_t>(decoding.info.output_width) * decoding.info.output_components);
    JSAMPROW row = decoding.wideRow.data();
    while (decoding.info.output_scanline < decoding.info.output_height)
        jpeg_read_scanlines(&decoding.info, &row, 1);
}

// The decoder's reason why `read` fails on the file at `path`, on the calling
// thread; empty when it reads. The decoder's first warning is reported only
// when `reportWarning`.
std::string failureReading(const std::filesystem::path& path, void (*read)(Decoding&), bool reportWarning)
{
    const auto decoding = std::make_unique<Decoding>();
    decoding->path = path.string();
    if (setjmp(decoding->failed) != 0)
        decoding->failure = decoding->decoderMessage;
    else if (open(*decoding))
        read(*decoding);
    if (!reportWarning)
        decoding->warning[0] = '\0';
    return decoding->failure;
}

} // namespace

std::string JpegFileDecoder::headerFailure(const std::filesystem::path& path)
{
    // Warnings are the pixel decode's to report.
    return failureReading(path, readHeader, false);
}

std::string JpegFileDecoder::dataFailure(const std::filesystem::path& path)
{
    return failureReading(path, decodeAllRows, true);
}

VImage JpegFileDecoder::decoded(const std::filesystem::path& path, const VImage& header, int shrink)
{
    if (header.format() != VIPS_FORMAT_UCHAR || (header.bands() != 1 && header.bands() != 3 && header.bands() != 4))
        return header;
    // The image owns the decode; the note reaches it only while it lives.
    auto owner = std::make_unique<std::shared_ptr<Decoding>>(std::make_shared<Decoding>());
    Decoding& decoding = **owner;
    decoding.path = path.string();
    decoding.shrink = shrink;
    decoding.width = header.width();
    decoding.height = header.height();
    decoding.bands = header.bands();
    decoding.note = ImagingFailure::noteDecode();
    decoding.note->setRestReader([living = std::weak_ptr(*owner)] {
        const auto rest = living.lock();
        return rest ? readRest(*rest) : std::string();
    });

    VipsImage* image = vips_image_new();
    g_signal_connect(image, "postclose",
        G_CALLBACK(+[](VipsImage*, gpointer data) { delete static_cast<std::shared_ptr<Decoding>*>(data); }),
        owner.release());
    const VImage pixels(image);
    // The header's size, metadata and colour profile carry over.
    if (vips_image_pipelinev(image, VIPS_DEMAND_STYLE_FATSTRIP, header.get_image(), nullptr) != 0
        || vips_image_generate(image, nullptr, generateDecodedRegion, nullptr, &decoding, nullptr) != 0)
        throw vips::VError();
    // Rows come strictly in order, one strip at a time, as the decoder gives them.
    return pixels.sequential(VImage::option()->set("tile_height", 8));
}

} // namespace platform
