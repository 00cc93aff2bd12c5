// bench/crawl/floor/floor.cpp — the floor of the crawl benchmark: the least
// a Qt Core program that copies a site must spend. It fetches exactly the
// addresses it is given, over a number of connections kept alive, and
// stores each body under the name it is given; it parses nothing, converts
// no link and keeps no queue. Its peak memory is what Qt Core, libcurl and
// their TLS and compression libraries cost a process here before any work
// of a copier's own; its wall time what the transfers and the stored files
// alone take.
//
//   floor LIST CONNECTIONS
//
// LIST holds one "address<TAB>file" line per transfer (the file relative to
// the working folder; its folders are made). Prints nothing; exits 1 when a
// transfer failed.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <curl/curl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

struct TTransfer {
    std::string address;
    std::string file;
};

struct TSlot {
    CURL* easy = nullptr;
    std::FILE* out = nullptr;
    const TTransfer* transfer = nullptr;
};

std::vector<TTransfer> ReadList(const char* path)
{
    std::vector<TTransfer> list;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        const std::size_t tab = line.find('\t');
        if (tab != std::string::npos)
            list.push_back({ line.substr(0, tab), line.substr(tab + 1) });
    }
    return list;
}

std::size_t WriteBody(char* data, std::size_t size, std::size_t count, void* user)
{
    TSlot& slot = *static_cast<TSlot*>(user);
    if (slot.out == nullptr) {
        QDir().mkpath(QFileInfo(QString::fromStdString(slot.transfer->file)).path());
        slot.out = std::fopen(slot.transfer->file.c_str(), "wb");
        if (slot.out == nullptr)
            return 0;
    }
    return std::fwrite(data, size, count, slot.out) * size;
}

void Begin(CURLM* multi, TSlot& slot, const TTransfer& transfer)
{
    slot.transfer = &transfer;
    slot.out = nullptr;
    curl_easy_setopt(slot.easy, CURLOPT_URL, transfer.address.c_str());
    curl_easy_setopt(slot.easy, CURLOPT_WRITEFUNCTION, WriteBody);
    curl_easy_setopt(slot.easy, CURLOPT_WRITEDATA, &slot);
    curl_easy_setopt(slot.easy, CURLOPT_PRIVATE, &slot);
    curl_easy_setopt(slot.easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(slot.easy, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    curl_multi_add_handle(multi, slot.easy);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: floor LIST CONNECTIONS\n");
        return 2;
    }
    const std::vector<TTransfer> list = ReadList(argv[1]);
    const int connections = std::max(1, std::atoi(argv[2]));

    curl_global_init(CURL_GLOBAL_DEFAULT);
    CURLM* multi = curl_multi_init();
    curl_multi_setopt(multi, CURLMOPT_MAX_HOST_CONNECTIONS, static_cast<long>(connections));
    std::vector<TSlot> handles(static_cast<std::size_t>(connections));
    std::vector<TSlot*> idle;
    for (TSlot& slot : handles) {
        slot.easy = curl_easy_init();
        idle.push_back(&slot);
    }
    std::size_t next = 0;
    int running = 0;
    bool failed = false;
    do {
        while (!idle.empty() && next < list.size()) {
            Begin(multi, *idle.back(), list[next++]);
            idle.pop_back();
        }
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
            if (message->msg != CURLMSG_DONE)
                continue;
            TSlot* slot = nullptr;
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &slot);
            failed = failed || message->data.result != CURLE_OK;
            if (slot->out == nullptr && message->data.result == CURLE_OK)
                WriteBody(nullptr, 0, 0, slot); // an empty body is a file too
            if (slot->out != nullptr)
                std::fclose(std::exchange(slot->out, nullptr));
            curl_multi_remove_handle(multi, slot->easy);
            idle.push_back(slot);
        }
        // A free connection takes its next address before any wait.
        const bool more = !idle.empty() && next < list.size();
        if (running > 0 && !more)
            curl_multi_poll(multi, nullptr, 0, 100, nullptr);
    } while (running > 0 || next < list.size() || idle.size() < handles.size());
    for (TSlot& slot : handles)
        curl_easy_cleanup(slot.easy);
    curl_multi_cleanup(multi);
    curl_global_cleanup();
    return failed ? 1 : 0;
}
