// A stand-in for the maker's firmware-update library: it reads the firmware file for real and
// plays the device's part of the update, refusing steps taken out of order.

#include "FirmUpd.h"

#include "IntelHex.h"
#include "SimControl.h"

#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <vector>

namespace {

// The bootloader the form selects: vendor and product of the device's USB side.
constexpr uint16_t kBootloaderVendorId = 0x2044;
constexpr uint16_t kBootloaderProductId = 0x0810;
// A model's bootloader identifier is this base plus the model's identifier: model 3 answers
// 0xB003.
constexpr uint16_t kBootloaderIdBase = 0xB000;
// The bootloader of a device whose update went wrong answers with another identifier.
constexpr uint16_t kChangedBootloaderId = 0x0800;
// A path that reaches this many bytes without a terminating zero is refused. The same size bounds
// the path in a trace line.
constexpr std::size_t kPathBufferSize = 256;
// Files over 4 MiB are refused by their size before any byte is read.
constexpr std::size_t kLargestFile = 4 * 1024 * 1024;
// Once this many names have identifiers, every new name gets 0.
constexpr std::size_t kMostModels = 256;
// After this many lines, further calls leave no trace until the next FirmUpdInit.
constexpr std::size_t kMostTraceLines = 200;

// Time units each step keeps the device busy (see SimControl.h).
constexpr int kInitWork = 1;
constexpr int kOpenWork = 1;
constexpr int kEnterWork = 4;
constexpr int kInitBootloaderWork = 2;
constexpr int kEraseWork = 6;
constexpr int kWriteWork = 10;
constexpr int kProgramSizeWork = 1;
constexpr int kDeviceListWork = 2;

// Every exported call locks `mutex` for its whole body. The step flags form a chain: opening needs
// `ready`, entering needs `fileOpened`, starting the bootloader needs `inBootloader` and
// `selected`, erasing needs `bootloaderStarted`, writing needs `erased`, and the size step needs
// `written`. A step that fails clears its own flag.
struct SimState {
    std::mutex mutex;
    // Identifiers are handed out in order of first request and kept for the library's lifetime;
    // a deque keeps the names' addresses stable for FirmUpdGetDeviceName.
    std::deque<std::string> models;
    std::string trace;
    std::size_t traceLines = 0;

    bool ready = false;
    uint8_t port = 0;
    bool fileOpened = false;
    std::vector<ImageSegment> image;
    // The name in the opened image's model tag, or empty when the image has none. It is compared
    // with the model names both when checking the file and when selecting the device.
    std::string imageModel;
    bool inBootloader = false;
    bool selected = false;
    bool bootloaderStarted = false;
    bool erased = false;
    bool written = false;
};

SimState& State() {
    static SimState state;
    return state;
}

void Trace(SimState& state, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Formats into a fixed buffer of 320 bytes; vsnprintf cuts off anything longer, which is why
// FirmUpdOpen bounds the path with %.*s.
void Trace(SimState& state, const char* format, ...) {
    if (state.traceLines >= kMostTraceLines) {
        return;
    }
    char line[kPathBufferSize + 64];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    state.trace += line;
    state.trace += '\n';
    ++state.traceLines;
}

// Identifiers are 1-based indexes into `models`. With two names known, id 2 gives models[1], while
// ids 0 and 3 give null.
const std::string* ModelById(const SimState& state, uint16_t id) {
    if (id == 0 || id > state.models.size()) {
        return nullptr;
    }
    return &state.models[id - 1];
}

// Returns 0 for an unknown model. After a successful write with FIRMUPD_SIM_FAIL=bootid, the
// identifier is XORed with kChangedBootloaderId: 0xB001 becomes 0xB801. An identifier fetched
// before the write then no longer matches in FirmUpdSelectDevice.
uint16_t BootloaderId(const SimState& state, uint16_t id) {
    if (ModelById(state, id) == nullptr) {
        return 0;
    }
    const uint16_t bootloaderId = static_cast<uint16_t>(kBootloaderIdBase + id);
    if (state.written && SimFailsAt("bootid")) {
        return static_cast<uint16_t>(bootloaderId ^ kChangedBootloaderId);
    }
    return bootloaderId;
}

// Reads and checks the file; false leaves nothing opened.
bool OpenImage(SimState& state, const char* path) {
    // A strnlen result equal to the limit means no terminating zero was found within 256 bytes.
    if (path == nullptr || strnlen(path, kPathBufferSize) == kPathBufferSize) {
        return false;
    }
    std::error_code error;
    // With the error_code overloads, both calls report failure through `error` instead of
    // throwing; the last test catches a file_size failure.
    if (!std::filesystem::is_regular_file(path, error) ||
        std::filesystem::file_size(path, error) > kLargestFile || error) {
        return false;
    }
    std::ifstream file(path, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    // A stream that failed to open has failbit set but not eofbit, so it is refused here.
    if (!file.good() && !file.eof()) {
        return false;
    }
    // An image without a valid model tag is still accepted. Its empty `imageModel` never equals a
    // stored name, because names are 1 to 32 bytes long, so the validity check and device
    // selection fail later.
    HexReadResult read = ReadIntelHex(text);
    if (!read.ok) {
        return false;
    }
    // The name is taken before the segments are moved out of `read`.
    state.imageModel = ModelNameOf(read.image);
    state.image = std::move(read.image);
    return true;
}

// A step result: 1 when the step may run now and is not told to fail.
uint8_t Step(bool allowed, const char* failName, int work) {
    // The work is simulated even when the step is refused, so a refused step takes as long as an
    // allowed one.
    SimulateWork(work);
    return allowed && !SimFailsAt(failName) ? 1 : 0;
}

} // namespace

extern "C" {

// The trace is cleared first, so it begins with this call. The step flags are reset but `models`
// is kept, so identifiers handed out earlier stay valid. `ready` is false only when "init" is told
// to fail.
uint8_t FirmUpdInit(void) {
    SimState& state = State();
    std::lock_guard lock(state.mutex);
    state.trace.clear();
    state.traceLines = 0;
    Trace(state, "FirmUpdInit()");
    SimulateWork(kInitWork);
    state.port = 0;
    state.fileOpened = false;
    state.image.clear();
    state.imageModel.clear();
    state.inBootloader = state.selected = state.bootloaderStarted = false;
    state.erased = state.written = false;
    state.ready = !SimFailsAt("init");
    return state.ready ? 1 : 0;
}

uint16_t FirmUpdGetZelkorIDFromName(const char* name) {
    SimState& state = State();
    std::lock_guard lock(state.mutex);
    // Counting at most one byte past the tag size finds names that are too long without reading
    // further than that.
    const std::size_t length = name == nullptr ? 0 : strnlen(name, kModelTagSize + 1);
    if (length == 0 || length > kModelTagSize) {
        Trace(state, "FirmUpdGetZelkorIDFromName(?) = 0");
        return 0;
    }
    const std::string model(name, length);
    std::size_t index = 0;
    // A linear search by name. The first request for "AB" gets 1 and a later "CD" gets 2; asking
    // for "AB" again returns 1.
    while (index < state.models.size() && state.models[index] != model) {
        ++index;
    }
    if (index == state.models.size()) {
        if (state.models.size() == kMostModels) {
            Trace(state, "FirmUpdGetZelkorIDFromName(\"%s\") = 0", model.c_str());
            return 0;
        }
        state.models.push_back(model);
    }
    const auto id = static_cast<uint16_t>(index + 1);
    Trace(state, "FirmUpdGetZelkorIDFromName(\"%s\") = %u", model.c_str(), unsigned{id});
    return id;
}

void FirmUpdSetCommPort(uint8_t port) {
    SimState& state = State();
    std::lock_guard lock(state.mutex);
    Trace(state, "FirmUpdSetCommPort(%u)", unsigned{port});
    state.port = port;
}

void FirmUpdOpen(const char* path, int32_t mode, uint16_t modelId) {
    SimState& state = State();
    std::lock_guard lock(state.mutex);
    Trace(state, "FirmUpdOpen(\"%.*s\", %d, %u)", static_cast<int>(kPathBufferSize),
          path == nullptr ? "" : path, static_cast<int>(mode), unsigned{modelId});
    SimulateWork(kOpenWork);
    // The old image is dropped first, so a failed open leaves no file opened. The && chain runs
    // OpenImage only when the session is ready, "open" is not told to fail and `modelId` is known.
    // The id need not match the image; that check is FirmUpdIsValidFirmwareFile's.
    state.image.clear();
    state.imageModel.clear();
    state.fileOpened = state.ready && !SimFailsAt("open") && ModelById(state, modelId) != nullptr &&
                       OpenImage(state, path);
}

uint8_t FirmUpdGetError(void) {
    SimState& state = State();
    std::lock_guard lock(state.mutex);
    Trace(state, "FirmUpdGetError()");
    return state.fileOpened ? 0 : 1;
}

uint8_t FirmUpdIsValidFirmwareFile(uint16_t modelId) {
    SimState& state = State();
    std::lock_guard lock(state.mutex);
    Trace(state, "FirmUpdIsValidFirmwareFile(%u)", unsigned{modelId});
    const std::string* model = ModelById(state, modelId);
    // The model's stored name must equal the name in the opened image's tag.
    const bool fits = state.fileOpened && model != nullptr && *model == state.imageModel;
    return fits && !SimFailsAt("valid") ? 1 : 0;
}

const char* FirmUpdGetDeviceName(uint16_t modelId) {
    SimState& state = State();
    std::lock_guard lock(state.mutex);
    Trace(state, "FirmUpdGetDeviceName(%u)", unsigned{modelId});
    const std::string* model = ModelById(state, modelId);
    // The pointer is to a string in the deque, and push_back on a deque keeps existing elements in
    // place, so the text stays valid as more names are added.
    return model == nullptr ? "" : model->c_str();
}

uint16_t FirmUpdGetBootloaderID(uint16_t modelId) {
    SimState& state = State();
    std::lock_guard lock(state.mutex);
    // The identifier is computed before tracing, so the trace line records the result.
    const uint16_t id = BootloaderId(state, modelId);
    Trace(state, "FirmUpdGetBootloaderID(%u) = 0x%04X", unsigned{modelId}, unsigned{id});
    return id;
}

uint8_t FirmUpdEnterBootloaderMode(void) {
    SimState& state = State();
    std::lock_guard lock(state.mutex);
    Trace(state, "FirmUpdEnterBootloaderMode()");
    // Entering needs an initialised session and an opened file; a failure leaves `inBootloader`
    // false.
    const uint8_t result = Step(state.ready && state.fileOpened, "enter", kEnterWork);
    state.inBootloader = result == 1;
    return result;
}

void FirmUpdSelectDevice(uint16_t vendorId, uint16_t productId, uint16_t bootloaderId) {
    SimState& state = State();
    std::lock_guard lock(state.mutex);
    Trace(state, "FirmUpdSelectDevice(0x%04X, 0x%04X, 0x%04X)", unsigned{vendorId},
          unsigned{productId}, unsigned{bootloaderId});
    // Reset first, so a call that does not match undoes an earlier selection. Names are unique in
    // `models`, so at most one index can match. It must carry the image's name and the given
    // bootloader identifier, and the vendor and product must equal the two constants.
    state.selected = false;
    for (std::size_t index = 0; index < state.models.size(); ++index) {
        const auto id = static_cast<uint16_t>(index + 1);
        if (state.models[index] == state.imageModel && BootloaderId(state, id) == bootloaderId) {
            state.selected = vendorId == kBootloaderVendorId && productId == kBootloaderProductId;
        }
    }
}

uint8_t FirmUpdInitBootloaderMode(void) {
    SimState& state = State();
    std::lock_guard lock(state.mutex);
    Trace(state, "FirmUpdInitBootloaderMode()");
    const uint8_t result =
        Step(state.inBootloader && state.selected, "initboot", kInitBootloaderWork);
    state.bootloaderStarted = result == 1;
    return result;
}

uint8_t FirmUpdEraseMemory(void) {
    SimState& state = State();
    std::lock_guard lock(state.mutex);
    Trace(state, "FirmUpdEraseMemory()");
    const uint8_t result = Step(state.bootloaderStarted, "erase", kEraseWork);
    state.erased = result == 1;
    return result;
}

uint8_t FirmUpdWriteMemory(void) {
    SimState& state = State();
    std::lock_guard lock(state.mutex);
    Trace(state, "FirmUpdWriteMemory()");
    const uint8_t result = Step(state.erased && !state.image.empty(), "write", kWriteWork);
    state.written = result == 1;
    return result;
}

uint8_t FirmUpdWriteProgramSize(uint32_t size) {
    SimState& state = State();
    std::lock_guard lock(state.mutex);
    Trace(state, "FirmUpdWriteProgramSize(%lu)", static_cast<unsigned long>(size));
    // 0 always fits. Otherwise the size must lie between the image's data byte count and
    // kFlashSize: for a 3000-byte image, 2000 is refused, 4096 fits and 2 MiB is refused.
    const bool fits = size == 0 || (size >= ImageSize(state.image) && size <= kFlashSize);
    const uint8_t result = Step(state.written && fits, "size", kProgramSizeWork);
    // Only the bootloader flags are cleared; `erased` and `written` stay set, so a changed
    // bootloader identifier from "bootid" persists. A new update must enter, select and start the
    // bootloader again.
    if (result == 1) {
        // The device restarts its new application.
        state.inBootloader = state.selected = state.bootloaderStarted = false;
    }
    return result;
}

uint8_t FirmUpdWaitDeviceListChange(void) {
    SimState& state = State();
    std::lock_guard lock(state.mutex);
    Trace(state, "FirmUpdWaitDeviceListChange()");
    // It only waits and always reports success.
    SimulateWork(kDeviceListWork);
    return 1;
}

const char* FirmUpdSimGetTrace(void) {
    SimState& state = State();
    std::lock_guard lock(state.mutex);
    // The pointer is to the trace buffer, and the next traced call may move or change it.
    return state.trace.c_str();
}

} // extern "C"
