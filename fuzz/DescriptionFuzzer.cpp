// Feeds arbitrary bytes to the device description reader as the loader reads a file: version
// dispatch, then the reader of that version. Unreadable input must end in DescriptionError,
// never in a crash, a hang or a leak.
#include "descriptions/CDeviceDescriptionController.h"
#include "descriptions/DescriptionError.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray text(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    try {
        const Device device = CDeviceDescriptionController::ReadDeviceDescriptionText(text);
        // Rendering walks every statement the reader built.
        for (const RegisterPtr& reg : *device.Registers.RegisterList) {
            (void)reg->Constraints.Access.Writable->ToString();
            (void)reg->VisualFormatting.ValueTransformation.TransformationFormulae->ToString();
        }
    } catch (const DescriptionError&) {
    }
    return 0;
}
