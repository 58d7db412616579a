// Compiles the readable picture sources into graphic.idx and graphic.dat:
//
//     GraphicCompiler --output <folder> <source>...
//
// Exit code 0 when both files are written, 1 for an error in a source or a
// file that cannot be read or written (the message names file and line),
// 2 for a wrong command line.

#include "GraphicDatabaseWriter.h"
#include "GraphicSource.h"

#include <exception>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

int usage()
{
    std::cerr << "usage: GraphicCompiler --output <folder> <source>...\n";
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    std::vector<std::string> sources;
    std::string output;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--output") {
            if (++i >= argc)
                return usage();
            output = argv[i];
        } else if (!arg.empty() && arg[0] == '-') {
            return usage();
        } else {
            sources.push_back(arg);
        }
    }
    if (output.empty())
        return usage();

    try {
        std::vector<zapra::tools::GraphicPicture> pictures;
        for (const std::string &source : sources) {
            std::ifstream in(source, std::ios::binary);
            if (!in) {
                std::cerr << source << ": cannot be read\n";
                return 1;
            }
            std::ostringstream text;
            text << in.rdbuf();
            auto parsed = zapra::tools::parseGraphicSource(text.str(), source);
            pictures.insert(pictures.end(), std::make_move_iterator(parsed.begin()),
                            std::make_move_iterator(parsed.end()));
        }
        const std::size_t count = pictures.size();
        zapra::tools::writeGraphicDatabase(std::move(pictures), output);
        std::cout << count << " graphics written to " << output << "\n";
        return 0;
    } catch (const std::exception &error) {
        std::cerr << error.what() << "\n";
        return 1;
    }
}
