// A resource root of one test's own: the generated set linked in, with files the test leaves
// out or replaces. Removed with the object.
#pragma once

#include <string>

class ResourceVariant {
public:
    ResourceVariant();
    ~ResourceVariant();
    ResourceVariant(const ResourceVariant&) = delete;
    ResourceVariant& operator=(const ResourceVariant&) = delete;

    void leaveOut(const std::string& picture);  // a set without it: no file, no listed size
    void remove(const std::string& name);       // the file goes, its listed size stays
    void replace(const std::string& name, const std::string& bytes);
    const std::string& root() const { return root_; }

private:
    std::string root_;
};
