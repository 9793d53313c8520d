// The value type's text reader: a design-file line, and a String read as a
// number. Whatever it reads as a number must come back from its own text
// form as a number again.
#include "platform/core/variant.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    const Variant v = Variant::fromText(text);
    (void)Variant::string(std::string(text)).toDouble();
    if (v.type() == Variant::Type::String)
        return 0;
    const Variant back = Variant::fromText(v.toText());
    if (back.type() == Variant::Type::String)
        __builtin_trap();
    // Arithmetic at the value's subtype, as the design engine does with it.
    (void)(v + back);
    (void)(v * back);
    (void)(v - back);
    (void)(v / back);
    (void)(-v);
    return 0;
}
