#pragma once

// A small tmpfs of its own, for what only a full disk shows. Mounting needs
// the superuser (or a mount namespace); where it is refused, mounted() is false
// and the test skips.
#include <sys/mount.h>

#include <string>

#include "support/line_list_fixture.h"

namespace nelvo::testing {

class TinyFileSystem {
 public:
  // A file system of bytes bytes (rounded up to pages), open to every user (mode 1777).
  explicit TinyFileSystem(std::size_t bytes) {
    const std::string options = "size=" + std::to_string(bytes) + ",mode=1777";
    mounted_ = ::mount("tmpfs", root_.path("").c_str(), "tmpfs", MS_NOSUID | MS_NODEV,
                       options.c_str()) == 0;
  }
  ~TinyFileSystem() {
    if (mounted_) ::umount2(root_.path("").c_str(), MNT_DETACH);
  }
  TinyFileSystem(const TinyFileSystem&) = delete;
  TinyFileSystem& operator=(const TinyFileSystem&) = delete;

  bool mounted() const { return mounted_; }
  std::string path(const std::string& name) const { return root_.path(name); }
  std::string write(const std::string& name, const std::string& bytes) const {
    return root_.write(name, bytes);
  }

 private:
  TempDir root_;
  bool mounted_ = false;
};

}  // namespace nelvo::testing
