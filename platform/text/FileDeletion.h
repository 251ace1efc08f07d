#pragma once
// Removing files the system made, where a failure is no error the user can act on.
#include <filesystem>

// Deletes file when the name itself is a regular file. A symbolic link is neither followed nor deleted,
// and folders, FIFOs and devices are left alone; any failure is silent.
void DeleteRegularFile(const std::filesystem::path& file) noexcept;
