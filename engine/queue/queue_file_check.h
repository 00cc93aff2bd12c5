// engine/queue/queue_file_check.h — whether the lines of a queue file
// (".dwn") are the pairs they must be before the queue is built on them.
//
//   QueueFileProblem({"http://h/a.htm", "5\tHTTP/1.1 200 OK\tHTML\t...\t"}, '\t') == nullopt
//   QueueFileProblem({"http://h/a.htm", "http://h/b.htm", "0\t..."}, '\t')
//       == "line 2: a record that is not one (state \"http://h/b.htm\")"
//
// One lost line would shift every later record under the wrong address, and
// random bytes would become addresses: such a file is not used at all (the
// project keeps it aside and starts from its start addresses).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace ks {

class TUrlLineIndex;

// The first fault, with its line number counted from 1, or nothing.
// index is built over lines and finds addresses met twice.
std::optional<std::string> QueueFileProblem(
    const std::vector<std::string>& lines, char separator, const TUrlLineIndex& index);

} // namespace ks
