// Named pipes in the place of files, and a guard that turns a reader waiting
// on one into a failing test rather than a test that never ends.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

// A named pipe at `path`, its folders made first.
inline bool makeNamedPipe(const std::string& path) {
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    return ::mkfifo(path.c_str(), 0600) == 0;
}

// Runs `work` on a thread of its own and answers whether it came back within
// a time far longer than it needs. Once that has passed, the pipes are opened
// and closed again and again, which frees a reader or a writer waiting on one
// (a reader then reads the end of the file), so that `work` ends. An exception thrown by
// `work` is thrown again here.
inline bool returnsWithoutWaitingOn(const std::vector<std::string>& pipes,
                                    const std::function<void()>& work) {
    std::packaged_task<void()> task(work);
    std::future<void> done = task.get_future();
    std::thread runner(std::move(task));
    const bool prompt = done.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    while (done.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready)
        for (const std::string& pipe : pipes) {
            const int fd = ::open(pipe.c_str(), O_RDWR | O_NONBLOCK);
            if (fd >= 0) ::close(fd);
        }
    runner.join();
    done.get();
    return prompt;
}
