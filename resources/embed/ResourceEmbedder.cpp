// Build tool: turns the resource manifest and its files into a C++ table of byte arrays.
// Usage: ResourceEmbedder <manifest.rc> <resource folder> <output.cpp>
// Entries whose file is missing are left out with a note; the output is rewritten only when
// its text changes, so an unchanged picture set rebuilds nothing.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Entry {
    long id = 0;
    std::string type;
    std::string file;
};

// A manifest line: <id> <TYPE> "<file>"; comments and blank lines give false.
bool parseLine(const std::string& line, Entry& entry)
{
    std::istringstream in(line);
    std::string quoted;
    if (!(in >> entry.id >> entry.type >> quoted))
        return false;
    if (quoted.size() < 2 || quoted.front() != '"' || quoted.back() != '"')
        return false;
    entry.file = quoted.substr(1, quoted.size() - 2);
    return !entry.file.empty();
}

bool readFile(const std::string& path, std::vector<unsigned char>& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

void writeArray(std::ostringstream& out, size_t index, const std::vector<unsigned char>& bytes)
{
    out << "alignas(16) const uint8_t resource" << index << "[] = {";
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i % 20 == 0)
            out << "\n   ";
        out << ' ' << static_cast<unsigned>(bytes[i]) << ',';
    }
    out << "\n};\n\n";
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: ResourceEmbedder <manifest.rc> <folder> <output.cpp>\n");
        return 2;
    }
    const std::string folder = argv[2];
    std::ifstream manifest(argv[1]);
    if (!manifest) {
        std::fprintf(stderr, "ResourceEmbedder: cannot read %s\n", argv[1]);
        return 1;
    }

    std::ostringstream arrays;
    std::ostringstream table;
    size_t count = 0;
    std::string line;
    while (std::getline(manifest, line)) {
        Entry entry;
        if (!parseLine(line, entry))
            continue;
        std::vector<unsigned char> bytes;
        if (!readFile(folder + "/" + entry.file, bytes) || bytes.empty()) {
            std::printf("ResourceEmbedder: %s is missing, resource %ld %s left out\n", entry.file.c_str(),
                        entry.id, entry.type.c_str());
            continue;
        }
        writeArray(arrays, count, bytes);
        table << "    {" << entry.id << ", \"" << entry.type << "\", resource" << count << ", sizeof(resource"
              << count << ")},\n";
        ++count;
    }

    std::ostringstream out;
    out << "// Generated from the resource manifest by ResourceEmbedder; do not edit.\n"
        << "#include \"platform/os/linux/EmbeddedResource.h\"\n\nnamespace {\n\n"
        << arrays.str() << "}  // namespace\n\n"
        << "const EmbeddedResource kEmbeddedResources[] = {\n"
        << table.str() << "    {0, \"\", nullptr, 0},\n};\n\n"
        << "const size_t kEmbeddedResourceCount = " << count << ";\n";

    const std::string text = out.str();
    std::vector<unsigned char> previous;
    if (readFile(argv[3], previous) && std::string(previous.begin(), previous.end()) == text)
        return 0;
    std::ofstream output(argv[3], std::ios::binary | std::ios::trunc);
    output << text;
    return output ? 0 : 1;
}
