#pragma once

// Which end of a connection this process is.
enum class NetRole { Server, Client };
