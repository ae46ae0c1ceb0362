#pragma once

// Which file a path names, through links: two paths are one file when their identities are
// equal (another spelling, a link, a hard link), whatever their names.
struct FileIdentity {
  bool exists;
  bool regular;               // a regular file: not a folder, a FIFO, a device or a socket
  unsigned long long volume;  // the device, or the volume's serial number
  unsigned long long index;   // the inode, or the file index
};

FileIdentity file_identity(const char* path);

// False when either does not exist.
bool same_file(FileIdentity a, FileIdentity b);
