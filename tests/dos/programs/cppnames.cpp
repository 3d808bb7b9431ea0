// A Turbo C++ program whose file functions take DOS names: remove, rename,
// open, read, write, lseek and close with a drive letter and backslashes,
// beside the C++ library's std::remove and istream::read, which stay as
// they are. Each result is one line on standard output. Drive D: is the
// test's folder holding DATA\OLD.DAT; HOST_FILE names a host file.
#include <stdio.h>
#include <io.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <vector>

int main() {
    std::vector<int> v = {1, 2, 1, 3};
    v.erase(std::remove(v.begin(), v.end(), 1), v.end());
    std::printf("algorithm: %zu\n", v.size());
    std::printf("remove: %d\n", remove("D:\\DATA\\OLD.DAT"));
    int h = open("D:\\DATA\\NEW.DAT", O_CREAT | O_WRONLY | O_BINARY, S_IREAD | S_IWRITE);
    std::printf("open: %d\n", h >= 0);
    std::printf("write: %d\n", int(write(h, "12345", 5)));
    std::printf("lseek: %ld\n", long(lseek(h, 0L, SEEK_END)));
    close(h);
    std::printf("rename: %d\n", rename("D:\\DATA\\NEW.DAT", "D:\\DATA\\MOVED.DAT"));
    h = open("D:\\DATA\\MOVED.DAT", O_RDONLY | O_BINARY);
    char buf[8] = {};
    std::printf("read: %d %s\n", int(read(h, buf, 5)), buf);
    close(h);
    std::printf("access: %d\n", access("D:\\DATA\\MOVED.DAT", 0));
    const char* host = std::getenv("HOST_FILE");  // a host name, for the C++ library's stream
    std::ifstream in(host ? host : "host.txt", std::ios::binary);
    char got[4] = {};
    in.read(got, 3);
    std::printf("istream: %s\n", got);
    return 0;
}
