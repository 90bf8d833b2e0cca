#pragma once
// Records of comma-separated values as spreadsheets write them: a field may be quoted, and a
// quoted field may hold commas, doubled quotes and line ends. Unquoted fields lose the spaces
// around them; a quoted one keeps what is inside its quotes. Line ends may be CRLF, and a byte
// order mark at the start is skipped.

#include <istream>
#include <optional>
#include <string>
#include <vector>

namespace kivora {

struct CsvRecord {
    std::vector<std::string> Fields;
    int Line = 0;      // where the record starts, the first line being 1
    std::string Text;  // as read, its line ends included
    // The record is blank: one unquoted field with nothing in it.
    bool Blank() const;
};

// Why a record cannot be read, with the line where it goes wrong.
struct CsvError {
    std::string Reason;
    int Line = 0;
};

class CsvReader {
  public:
    explicit CsvReader(std::istream& input) : input_(input) {}

    // The next record; nothing at the end of the input, or when it cannot be read (see Error).
    // After a malformed record the reader goes on at the line after the one it went wrong on.
    std::optional<CsvRecord> Next();
    // Why the last call to Next gave no record or a malformed one; nothing at the end of input.
    const std::optional<CsvError>& Error() const { return error_; }
    // The input itself failed (an error of the file, not of its text).
    bool InputFailed() const { return input_.bad(); }

  private:
    bool ReadLine(std::string& line);

    std::istream& input_;
    int line_ = 0;
    std::optional<CsvError> error_;
};

}  // namespace kivora
