// Fuzzes the reader of window.json. Any file is read or costs only the remembered values:
// Load returns (never throws), a warning names the file, and what it returns is within the
// bounds the window takes.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/window_geometry.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path =
        (std::filesystem::temp_directory_path() / ("tarvex-fuzz-window-" + std::to_string(::getpid()) + ".json"))
            .string();
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    std::string warning;
    const WindowGeometry g = WindowGeometry::Load(path, warning);
    if (!warning.empty() && warning.find(path) == std::string::npos)
        fuzz_support::Finding("a warning that does not name the file: " + warning);
    if (g.size.x < 1 || g.size.y < 1 || g.size.x > WindowGeometry::kMaxSide || g.size.y > WindowGeometry::kMaxSide)
        fuzz_support::Finding("a size out of bounds");
    if (g.position && (std::abs(g.position->x) > WindowGeometry::kMaxCoordinate ||
                       std::abs(g.position->y) > WindowGeometry::kMaxCoordinate))
        fuzz_support::Finding("a position out of bounds");
    return 0;
}
