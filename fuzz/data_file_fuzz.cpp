// .REC files come from outside: any bytes must open or fail to open, and
// every record of an opened file must read, without a crash, a hang or an
// allocation beyond the file's size.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "cmddialogs/data_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::optional<vx::DataFile> file =
        vx::DataFile::FromBytes(std::string(reinterpret_cast<const char*>(data), size));
    if (!file) return 0;
    if (file->RecordCount() * file->RecordLength() > size) std::abort();
    uint64_t reads = 0;
    while (file->ReadNextRecord() != vx::RecordRead::End) {
        if (++reads > file->RecordCount()) std::abort();
        for (const vx::FieldInfo& field : file->Fields())
            if (field.value.size() > field.length) std::abort();
    }
    return 0;
}
