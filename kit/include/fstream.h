// <fstream.h> of the DOS porting kit: Turbo C++'s file streams without
// std:: (and everything of <iostream.h>, which it included).
#ifndef QUORVEX_DOS_FSTREAM_H
#define QUORVEX_DOS_FSTREAM_H

#include "iostream.h"

#include <fstream>

using std::filebuf;

extern "C" int quorvex_access(const char *name, int amode);

/* Turbo C++'s file streams: the standard's, with ios::nocreate and
   ios::noreplace honoured at the open (a stream whose file is missing, or
   there already, fails as on DOS). */
template <class Stream>
class quorvex_dos_file_stream : public Stream {
public:
    quorvex_dos_file_stream() = default;
    /* Opens name in mode (with the default mode of the stream). */
    explicit quorvex_dos_file_stream(const char *name, std::ios::openmode mode = Stream::in | Stream::out)
        : Stream() {
        open(name, mode);
    }
    /* Opens name as the standard's open does, after the checks of nocreate and noreplace. */
    void open(const char *name, std::ios::openmode mode) {
        const bool exists = name && quorvex_access(name, 0) == 0;
        if (((mode & ios::nocreate) && !exists) || ((mode & ios::noreplace) && exists)) {
            this->setstate(std::ios::failbit);
            return;
        }
        Stream::open(name, mode & ~(ios::nocreate | ios::noreplace));
    }
};

/* An input file stream (opened for reading by default). */
class ifstream : public quorvex_dos_file_stream<std::ifstream> {
public:
    ifstream() = default;
    /* Opens name for reading (and as mode asks). */
    explicit ifstream(const char *name, std::ios::openmode mode = std::ios::in) { open(name, mode | std::ios::in); }
    /* Opens name for reading (and as mode asks). */
    void open(const char *name, std::ios::openmode mode = std::ios::in) {
        quorvex_dos_file_stream<std::ifstream>::open(name, mode | std::ios::in);
    }
};
/* An output file stream (opened for writing by default). */
class ofstream : public quorvex_dos_file_stream<std::ofstream> {
public:
    ofstream() = default;
    /* Opens name for writing (and as mode asks). */
    explicit ofstream(const char *name, std::ios::openmode mode = std::ios::out) { open(name, mode | std::ios::out); }
    /* Opens name for writing (and as mode asks). */
    void open(const char *name, std::ios::openmode mode = std::ios::out) {
        quorvex_dos_file_stream<std::ofstream>::open(name, mode | std::ios::out);
    }
};
/* A file stream for reading and writing. */
class fstream : public quorvex_dos_file_stream<std::fstream> {
public:
    fstream() = default;
    /* Opens name as mode asks. */
    explicit fstream(const char *name, std::ios::openmode mode = std::ios::in | std::ios::out) { open(name, mode); }
    /* Opens name as mode asks. */
    void open(const char *name, std::ios::openmode mode = std::ios::in | std::ios::out) {
        quorvex_dos_file_stream<std::fstream>::open(name, mode);
    }
};

#endif
