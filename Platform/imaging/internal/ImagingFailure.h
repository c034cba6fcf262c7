#pragma once

#include "Platform/imaging/internal/ImagingInternal.h"

#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace platform {

// The reason of the calling thread's last failed reading or rendering, kept
// per thread so that frames read at once on several threads keep their own.
// Every entry point that can fail clears it first; what fails records why.
//
// The image library keeps one error buffer for the whole process, where
// warnings of decodes that succeeded stay and other threads' failures land:
// no entry point empties it while another thread may be about to read its
// own reason there. A failure the library reports takes the reason of the
// decodes this thread opened since its entry point began, else the first
// line the buffer gained since then.
class ImagingFailure {
public:
    // One decode's failure, written by whichever thread decodes and read by
    // the thread that asked for the pixels.
    class DecodeNote {
    public:
        void record(const std::string& why);
        std::string reason() const;
        // Set by the decode: reads what of its data the reading left unread
        // (rows below a crop) and gives the reason that fails, empty when it
        // reads or the decode is gone.
        void setRestReader(std::function<std::string()> read);
        std::string readRest() const;

    private:
        mutable std::mutex lock;
        std::string text;
        std::function<std::string()> restReader;
    };

    // Also starts the imaging runtime, whose error buffer it marks.
    static void clear();
    static void record(std::string reason);
    // A note for a decode opened by the calling thread, read when the current
    // entry point's reading fails.
    static std::shared_ptr<DecodeNote> noteDecode();
    // Reads the data the decodes opened since the entry point began left
    // unread, so that damage below the rows a rendering needed fails it as
    // damage in them does. False, with the reason recorded, when one fails.
    static bool restOfOpenedDecodesReads();
    // The reason of a failure the image library raised: a failed decode's own
    // note, else the library's message.
    static void recordLibraryError(const std::exception& error);
    // The same for a failure reported through the library's error buffer.
    static void recordLibraryError();

    static const std::string& reason();
};

} // namespace platform
