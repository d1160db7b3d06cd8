// The NetBIOS interface (netapi32 Netbios) as the system uses it: the command records and
// codes, laid out as Windows publishes them. On Windows the call goes to the system's own
// Netbios; on Linux a stand-in carries it out over the network interfaces (NetbiosStandIn.h).
#pragma once

#include <cstdint>

namespace kolve {

inline constexpr uint8_t NCBRESET = 0x32;
inline constexpr uint8_t NCBASTAT = 0x33;
inline constexpr uint8_t NCBENUM = 0x37;

inline constexpr uint8_t NRC_GOODRET = 0x00; // success
inline constexpr uint8_t NRC_BUFLEN = 0x01;  // illegal buffer length
inline constexpr uint8_t NRC_ILLCMD = 0x03;  // illegal command
inline constexpr uint8_t NRC_BRIDGE = 0x23;  // invalid LANA number

inline constexpr int MAX_LANA = 254;

struct NCB {
    uint8_t ncb_command = 0;
    uint8_t ncb_retcode = 0;
    uint8_t ncb_lsn = 0;
    uint8_t ncb_num = 0;
    uint8_t* ncb_buffer = nullptr;
    uint16_t ncb_length = 0;
    uint8_t ncb_callname[16] = {};
    uint8_t ncb_name[16] = {};
    uint8_t ncb_rto = 0;
    uint8_t ncb_sto = 0;
    void (*ncb_post)(NCB*) = nullptr;
    uint8_t ncb_lana_num = 0;
    uint8_t ncb_cmd_cplt = 0;
    uint8_t ncb_reserve[18] = {};
    void* ncb_event = nullptr;
};

struct LANA_ENUM {
    uint8_t length;
    uint8_t lana[MAX_LANA + 1];
};
static_assert(sizeof(LANA_ENUM) == 256);

#pragma pack(push, 1)
struct ADAPTER_STATUS {
    uint8_t adapter_address[6];
    uint8_t rev_major;
    uint8_t reserved0;
    uint8_t adapter_type;
    uint8_t rev_minor;
    uint16_t duration;
    uint16_t frmr_recv;
    uint16_t frmr_xmit;
    uint16_t iframe_recv_err;
    uint16_t xmit_aborts;
    uint32_t xmit_success;
    uint32_t recv_success;
    uint16_t iframe_xmit_err;
    uint16_t recv_buff_unavail;
    uint16_t t1_timeouts;
    uint16_t ti_timeouts;
    uint32_t reserved1;
    uint16_t free_ncbs;
    uint16_t max_cfg_ncbs;
    uint16_t max_ncbs;
    uint16_t xmit_buf_unavail;
    uint16_t max_dgram_size;
    uint16_t pending_sess;
    uint16_t max_cfg_sess;
    uint16_t max_sess;
    uint16_t max_sess_pkt_size;
    uint16_t name_count;
};
#pragma pack(pop)
static_assert(sizeof(ADAPTER_STATUS) == 60);

// Carries out one NetBIOS command against this machine's network adapters. Synchronous;
// returns the command's return code, which is also stored in ncb_retcode.
uint8_t Netbios(NCB& ncb);

} // namespace kolve
