// Help files at scale: opening a 5 MB file of 10,000 topics and laying out
// one topic; laying out a 1 MB topic with 10,000 links, and drawing one
// screen of it afterwards as the viewer does.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "help/help_document.h"
#include "help/help_file_writer.h"
#include "help/help_page.h"

namespace {

constexpr int kTopics = 10000;
constexpr int kScreenRows = 23;

std::string Words(std::size_t bytes, int seed) {
    static const char* const kWords[] = {"aide ", "menu ",       "fichier ",    "commande ",
                                         "lien ", "hypertexte ", "fen\x88tre ", "r\x82pertoire "};
    std::string text;
    for (int i = seed; text.size() < bytes; ++i) text += kWords[i % 8];
    text.resize(bytes);
    return text;
}

// 10,000 topics of about 500 bytes, each with four links.
std::string LargeFileBytes() {
    vx::HelpFileImage image;
    for (int t = 0; t < kTopics; ++t) {
        vx::HelpTopicImage topic;
        topic.contexts = {uint16_t(t)};
        topic.paragraphs = {{true, Words(400, t) + "\r"},
                            {false, " ls -l\r pwd\r"},
                            {true, Words(90, t + 1) + "\r"}};
        for (int l = 0; l < 4; ++l) {
            topic.links.push_back({uint16_t((t + l + 1) % kTopics), int16_t(1 + 100 * l), 6});
        }
        image.topics.push_back(std::move(topic));
    }
    return vx::WriteHelpFile(image).bytes;
}

// One topic of 1 MB in 64 KB paragraphs, with 10,000 links in its first
// 30,000 characters (a link offset holds at most 32,767).
vx::HelpPage LargeTopic() {
    std::vector<vx::PageParagraph> paragraphs;
    for (int p = 0; p < 16; ++p) paragraphs.push_back({true, Words(65535, p)});
    std::vector<vx::CrossLink> links;
    for (int l = 0; l < 10000; ++l) links.push_back({uint16_t(l), int16_t(1 + 3 * l), 2});
    return vx::HelpPage(std::move(paragraphs), std::move(links));
}

void BM_OpenLargeFileAndLayOutATopic(benchmark::State& state) {
    const std::string path = "/tmp/vx-help-bench.hlp";
    const std::string bytes = LargeFileBytes();
    std::ofstream(path, std::ios::binary) << bytes;
    int context = 0;
    for (auto _ : state) {
        std::optional<vx::HelpDocument> document = vx::HelpDocument::OpenFile(vx::HostPath(path));
        vx::HelpPage page = vx::LoadPage(*document, uint16_t(context));
        vx::SetPageWidth(page, 76);
        benchmark::DoNotOptimize(vx::PageLineCount(page));
        context = (context + 997) % kTopics;
    }
    state.counters["file MB"] = double(bytes.size()) / 1e6;
    std::remove(path.c_str());
}
BENCHMARK(BM_OpenLargeFileAndLayOutATopic)->Unit(benchmark::kMillisecond);

void BM_LayOutLargeTopic(benchmark::State& state) {
    vx::HelpPage page = LargeTopic();
    int width = 76;
    for (auto _ : state) {
        // A new width lays the whole topic out again, links included.
        width = width == 76 ? 77 : 76;
        vx::SetPageWidth(page, width);
        benchmark::DoNotOptimize(vx::PageLineCount(page));
        benchmark::DoNotOptimize(vx::LinkPlace(page, 10000));
    }
}
BENCHMARK(BM_LayOutLargeTopic)->Unit(benchmark::kMillisecond);

// One pass of the viewer's drawing: the rows of the screen, and the walk
// from link 1 to the first link below the top, then the links on the rows.
void BM_DrawOneScreenOfLargeTopic(benchmark::State& state) {
    vx::HelpPage page = LargeTopic();
    vx::SetPageWidth(page, 76);
    const int lines = vx::PageLineCount(page);
    int top = 0;
    for (auto _ : state) {
        vx::SetPageWidth(page, 76);
        std::size_t drawn = 0;
        int link = 1;
        while (link < vx::LinkCount(page) && vx::LinkPlace(page, link).line <= top) ++link;
        for (int row = 1; row <= kScreenRows; ++row) {
            drawn += vx::PageLine(page, top + row).size();
            while (link <= vx::LinkCount(page) && vx::LinkPlace(page, link).line == top + row) {
                drawn += std::size_t(vx::LinkPlace(page, link).length);
                ++link;
            }
        }
        benchmark::DoNotOptimize(drawn);
        top = (top + 31) % (lines - kScreenRows);
    }
}
BENCHMARK(BM_DrawOneScreenOfLargeTopic)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
