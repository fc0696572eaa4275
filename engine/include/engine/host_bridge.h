// Calls into the host app: static methods found by class, name and JNI signature.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "engine/service.h"

namespace engine {

struct HostMethod {
    std::string className;  // slash-separated, as JNI names classes
    std::string method;
    std::string signature;  // JNI signature, e.g. "(Ljava/lang/String;)V"
};

// A service (instance, install); the default backend is NoHost, as without a Java VM.
class HostBridge : public Service<HostBridge> {
public:
    virtual ~HostBridge() = default;

    // Looks the method up and calls it with string arguments; false if it was not found.
    virtual bool callStatic(const HostMethod& m, const std::vector<std::string>& args) = 0;
};

// What no host answers: every lookup fails.
class NoHost : public HostBridge {
public:
    bool callStatic(const HostMethod&, const std::vector<std::string>&) override { return false; }
};

struct HostCall {
    HostMethod method;
    std::vector<std::string> args;
};

// Answers every lookup (or only those of known classes) and records the calls.
class RecordingHost : public HostBridge {
public:
    bool callStatic(const HostMethod& m, const std::vector<std::string>& args) override;
    void refuseClass(const std::string& className);  // lookups on it fail
    std::vector<HostCall> calls() const;
    void clear();

private:
    mutable std::mutex mutex_;
    std::vector<HostCall> calls_;
    std::vector<std::string> refused_;
};

}  // namespace engine
