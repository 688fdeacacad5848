/*
 * Ends the whole process with exit code 3 once an armed deadline has passed, naming the case on
 * stderr. A background thread started in the constructor wakes at least every 200 ms to check.
 * arm() and disarm() set the shared name, deadline and flag under the mutex, and the destructor
 * stops and joins the thread.
 */
#pragma once
#include <QByteArray>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>
#include <unistd.h>

// Ends the process when a case runs longer than its allowance: a blocked read never returns
// to the event loop, so only another thread can notice.
class Watchdog
{
public:
    Watchdog()
        : m_thread([this]() { run(); })
    {
    }
    ~Watchdog()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }
    // Arming again replaces the earlier name and deadline; the seconds count from this call.
    void arm(const QByteArray& name, int seconds)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_name = name;
        m_deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        m_armed = true;
    }
    void disarm()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_armed = false;
    }

private:
    void run()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        while (!m_stop) {
            m_wake.wait_for(lock, std::chrono::milliseconds(200));
            if (m_armed && std::chrono::steady_clock::now() > m_deadline) {
                std::fprintf(stderr, "FAIL! watchdog: case \"%s\" hangs\n", m_name.constData());
                std::fflush(stderr);
                // _exit runs no destructors or atexit handlers.
                _exit(3);
            }
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    QByteArray m_name;
    std::chrono::steady_clock::time_point m_deadline;
    bool m_armed = false;
    bool m_stop = false;
    std::thread m_thread;
};
