-- The pharmacy tests' rows (ids 130000-130999, text keys "13-..."), beside the demo hospital's (its
-- profile heads every label): rooms, units and drugs, three patients, their
-- registrations and visits, four prescriptions, over-the-counter sales, insurance uses, laboratory
-- orders and the pharmacy queue. Each block says which cases it is there for.

insert into departemen_m (id, kdprofile, namadepartemen) values
    (130011, 21, 'Instalasi Farmasi'), (130012, 21, 'Instalasi Rawat Jalan'), (130013, 21, 'Instalasi Rawat Inap'),
    (130014, 21, 'Instalasi Laboratorium');
insert into ruangan_m (id, kdprofile, namaruangan, objectdepartemenfk) values
    (130001, 21, 'Depo Farmasi', 130011), (130002, 21, 'Poli Penyakit Dalam', 130012),
    (130003, 21, 'Ruang Melati', 130013), (130004, 21, 'Laboratorium Klinik', 130014),
    (130005, 21, 'Ruang Tanpa Departemen', null);
insert into jeniskelamin_m (id, jeniskelamin, reportdisplay) values
    (130021, 'Laki-laki', 'L'), (130022, 'Perempuan', 'P'), (130023, 'Tidak Tercatat', null);
insert into kelompokpasien_m (id, kelompokpasien) values (130031, 'Umum/Pribadi');
insert into pegawai_m (id, kdprofile, namalengkap) values (130041, 21, 'dr. Hana Pertiwi');

insert into satuanstandar_m (id, satuanstandar) values (130051, 'Tablet'), (130052, 'Kapsul'), (130053, 'Botol');
insert into satuanresep_m (id, satuanresep) values (130061, 'Tab'), (130062, 'Sendok Takar');
insert into jenisracikan_m (id, jenisracikan) values (130071, 'Puyer'), (130072, 'Kapsul Racikan');

insert into produk_m (id, kdprofile, namaproduk, kekuatan) values
    (130101, 21, 'Paracetamol 500', 1), (130102, 21, 'Amoxicillin 500 mg', 1), (130103, 21, 'Ambroxol 30 mg', 5),
    (130104, 21, 'CTM 4 mg', null), (130105, 21, 'Salbutamol 2 mg', 2), (130108, 21, 'Vitamin C 50 mg', 1);

-- Budi has two address rows (one label each all the same, with the first address); Siti has no sex and
-- no address; Ani has no birth date and a sex without a display text.
insert into pasien_m (id, kdprofile, nocm, namapasien, tgllahir, objectjeniskelaminfk, noidentitas, notelepon) values
    (130201, 21, '00130201', 'BUDI SANTOSO', '2000-01-10', 130021, '3273011001000001', '081300000201'),
    (130202, 21, '00130202', 'SITI AMINAH', '2000-03-10', null, '3273015003000002', null),
    (130203, 21, '00130203', 'ANI LESTARI', null, 130023, null, '081300000203');
insert into alamat_m (id, nocmfk, alamatlengkap, mobilephone2) values
    (130211, 130201, 'Jl. Melati No. 1', '081311110201'), (130212, 130201, 'Jl. Kenanga No. 2', null),
    (130213, 130203, 'Jl. Mawar No. 3', null);

insert into pasiendaftar_t (norec, kdprofile, noregistrasi, tglregistrasi, nocmfk, objectruanganlastfk, objectpegawaifk,
                            objectkelompokpasienlastfk, statusschedule, statuspasien) values
    ('13-pd-01', 21, '1303250001', '2024-03-25 08:00', 130201, 130002, 130041, 130031, 'RSV1300001', 'LAMA'),
    ('13-pd-02', 21, '1305250002', '2024-05-25 09:30', 130202, 130002, 130041, 130031, null, 'BARU'),
    ('13-pd-03', 21, '1306010003', '2024-06-01 10:00', 130203, 130003, null, 130031, null, 'BARU');
insert into antrianpasiendiperiksa_t (norec, noregistrasifk, tglregistrasi, objectruanganfk, noantrian) values
    ('13-apd-01', '13-pd-01', '2024-03-25 08:00', 130002, 7),
    ('13-apd-02', '13-pd-01', '2024-03-25 13:00', 130003, 3),
    ('13-apd-03', '13-pd-02', '2024-05-25 09:30', 130002, 12),
    ('13-apd-04', '13-pd-03', '2024-06-01 10:00', 130003, 1);
insert into antrianpasienregistrasi_t (norec, noreservasi, tanggalreservasi, strukpraorderfk) values
    ('13-apr-01', 'RSV1300001', '2024-03-24 15:00', null);

-- Prescription A of Budi: two ready-made items (the second on another visit, a ward), a compounded
-- medicine (recipe 3) of four lines that share one instruction, two of them equal in every column,
-- and two lines of no known kind of packing. Quantity 7, dose 2: 7/2 gives 3 in whole numbers, 3.5
-- in fractions; the strengths are 5, none and 2. Amoxicillin has no stock row.
insert into strukresep_t (norec, noresep, tglresep, ruanganfk, pasienfk) values
    ('13-sr-a', 'RSP/1303/0001', '2024-03-25 10:00', 130001, '13-apd-01');
insert into pelayananpasien_t (norec, noregistrasifk, produkfk, jumlah, strukresepfk, rke, jeniskemasanfk, aturanpakai,
                               keteranganpakai, ispagi, issiang, issore, ismalam, qtydetailresep, dosis, tglkadaluarsa,
                               satuanviewfk, satuanresepfk, jenisobatfk, strukterimafk) values
    ('13-pp-a1', '13-apd-01', 130101, 10, '13-sr-a', 1, 2, '3x1', 'Sesudah makan', true, true, false, true, null, null,
     '2025-06-05 14:30', 130051, 130061, null, '13-rcv-01'),
    ('13-pp-a2', '13-apd-02', 130102, 15, '13-sr-a', 2, 2, '3X1', null, true, false, false, true, null, null,
     '2025-07-01 00:00', 130052, null, null, '13-rcv-01'),
    ('13-pp-a3', '13-apd-01', 130103, 10, '13-sr-a', 3, 1, '2x1x', 'Dihaluskan', true, true, true, false, 7, 2,
     '2025-01-31 09:05', 130051, null, 130071, '13-rcv-01'),
    ('13-pp-a4', '13-apd-01', 130104, 10, '13-sr-a', 3, 1, '2x1x', 'Dihaluskan', true, true, true, false, 7, 2,
     '2025-01-31 09:05', 130051, null, 130071, '13-rcv-01'),
    ('13-pp-a5', '13-apd-01', 130105, 10, '13-sr-a', 3, 1, '2x1x', 'Dihaluskan', true, true, true, false, 7, 2,
     '2025-01-31 09:05', 130051, null, 130071, '13-rcv-01'),
    ('13-pp-a9', '13-apd-01', 130103, 10, '13-sr-a', 3, 1, '2x1x', 'Dihaluskan', true, true, true, false, 7, 2,
     '2025-01-31 09:05', 130051, null, 130071, '13-rcv-01'),
    ('13-pp-a6', '13-apd-01', 130108, 1, '13-sr-a', 4, 3, '1x1', null, true, true, true, true, null, null,
     null, 130051, null, null, '13-rcv-01'),
    ('13-pp-a7', '13-apd-01', 130108, 1, '13-sr-a', 5, null, '1x1', null, true, true, true, true, null, null,
     null, 130051, null, null, '13-rcv-01');
insert into stokprodukdetail_t (norec, nostrukterimafk, objectprodukfk, objectruanganfk, qtyproduk) values
    ('13-stk-01', '13-rcv-01', 130101, 130001, 100), ('13-stk-02', '13-rcv-01', 130103, 130001, 100),
    ('13-stk-03', '13-rcv-01', 130104, 130001, 100), ('13-stk-04', '13-rcv-01', 130105, 130001, 100),
    ('13-stk-05', '13-rcv-01', 130108, 130001, 100), ('13-stk-06', '13-rcv-01', 130101, 130003, 100);

-- Prescription B of Siti: two equal lines of one ready-made product, and a compounded medicine whose
-- two lines carry different instructions (quantity 3, dose 2, strength 1; quantity 4, dose 2, no
-- strength).
insert into strukresep_t (norec, noresep, tglresep, ruanganfk, pasienfk) values
    ('13-sr-b', 'RSP/1305/0002', '2024-05-25 10:30', 130001, '13-apd-03');
insert into pelayananpasien_t (norec, noregistrasifk, produkfk, jumlah, strukresepfk, rke, jeniskemasanfk, aturanpakai,
                               keteranganpakai, ispagi, issiang, issore, ismalam, qtydetailresep, dosis, tglkadaluarsa,
                               satuanviewfk, satuanresepfk, jenisobatfk, strukterimafk) values
    ('13-pp-b1', '13-apd-03', 130101, 2, '13-sr-b', 1, 2, '1x1', '', false, false, false, true, null, null,
     null, 130051, 130061, null, '13-rcv-02'),
    ('13-pp-b2', '13-apd-03', 130101, 2, '13-sr-b', 1, 2, '1x1', '', false, false, false, true, null, null,
     null, 130051, 130061, null, '13-rcv-02'),
    ('13-pp-b3', '13-apd-03', 130108, 1, '13-sr-b', 2, 1, '3x1', null, true, false, false, false, 3, 2,
     null, 130051, 130062, 130072, '13-rcv-02'),
    ('13-pp-b4', '13-apd-03', 130104, 1, '13-sr-b', 2, 1, '2x1', null, true, false, false, false, 4, 2,
     null, 130051, null, 130072, '13-rcv-02');
insert into stokprodukdetail_t (norec, nostrukterimafk, objectprodukfk, objectruanganfk, qtyproduk) values
    ('13-stk-11', '13-rcv-02', 130101, 130001, 50), ('13-stk-12', '13-rcv-02', 130108, 130001, 50),
    ('13-stk-13', '13-rcv-02', 130104, 130001, 50);

-- Prescription C of Budi: dosages as the pharmacy types them ("3 x 1", "2x1 TAB", none, an empty
-- one), an item without a standard unit, a compounded medicine of quantity 10, dose 2 and strength 1
-- (recipe 2), and one of recipe 3 without a kind of compounding (10, 3, strength 2).
insert into strukresep_t (norec, noresep, tglresep, ruanganfk, pasienfk) values
    ('13-sr-c', 'RSP/1303/0003', '2024-03-25 11:00', 130001, '13-apd-01');
insert into pelayananpasien_t (norec, noregistrasifk, produkfk, jumlah, strukresepfk, rke, jeniskemasanfk, aturanpakai,
                               keteranganpakai, ispagi, issiang, issore, ismalam, qtydetailresep, dosis, tglkadaluarsa,
                               satuanviewfk, satuanresepfk, jenisobatfk, strukterimafk) values
    ('13-pp-c1', '13-apd-01', 130102, 6, '13-sr-c', 1, 2, '3 x 1', 'Habiskan', true, false, false, false, null, null,
     null, 130052, null, null, null),
    ('13-pp-c2', '13-apd-01', 130105, 5, '13-sr-c', 1, 2, '2x1 TAB', null, true, false, false, false, null, null,
     null, 130051, null, null, null),
    ('13-pp-c3', '13-apd-01', 130108, 4, '13-sr-c', 1, 2, 'k/p', null, true, false, false, false, null, null,
     null, 130051, null, null, null),
    ('13-pp-c4', '13-apd-01', 130101, 3, '13-sr-c', 1, 2, null, null, true, false, false, false, null, null,
     null, 130053, null, null, null),
    ('13-pp-c5', '13-apd-01', 130103, 2, '13-sr-c', 1, 2, '1x1', null, true, false, false, false, null, null,
     null, null, null, null, null),
    ('13-pp-c6', '13-apd-01', 130108, 1, '13-sr-c', 2, 1, '1x1', 'Sebelum tidur', true, false, false, false, 10, 2,
     null, 130051, null, 130072, null),
    ('13-pp-c7', '13-apd-01', 130105, 1, '13-sr-c', 3, 1, '1x1', null, true, false, false, false, 10, 3,
     null, 130051, null, null, null);

-- Prescription D of Ani: one item without a dosage.
insert into strukresep_t (norec, noresep, tglresep, ruanganfk, pasienfk) values
    ('13-sr-d', 'RSP/1306/0004', '2024-06-01 10:30', 130001, '13-apd-04');
insert into pelayananpasien_t (norec, noregistrasifk, produkfk, jumlah, strukresepfk, rke, jeniskemasanfk, aturanpakai,
                               keteranganpakai, ispagi, issiang, issore, ismalam, satuanviewfk, strukterimafk) values
    ('13-pp-d1', '13-apd-04', 130101, 1, '13-sr-d', 1, 2, null, null, true, false, false, false, 130051, null);

-- Prescription E has no items; prescription F has a compounded line whose dose is 0.
insert into strukresep_t (norec, noresep, tglresep, ruanganfk, pasienfk) values
    ('13-sr-e', 'RSP/1306/0005', '2024-06-01 11:00', 130001, '13-apd-04'),
    ('13-sr-f', 'RSP/1306/0006', '2024-06-01 11:30', 130001, '13-apd-04');
insert into pelayananpasien_t (norec, noregistrasifk, produkfk, jumlah, strukresepfk, rke, jeniskemasanfk, aturanpakai,
                               ispagi, qtydetailresep, dosis, satuanviewfk, jenisobatfk, strukterimafk) values
    ('13-pp-f1', '13-apd-04', 130103, 1, '13-sr-f', 1, 1, '1x1', true, 3, 0, 130051, 130071, '13-rcv-01');

-- The pharmacy queue: prescription A is B-12, B is A-12 (stored with "/"), D has a queue number
-- without a type.
insert into antrianapotik_t (norec, noantri, jenis, tglresep, noresep) values
    ('13-aa-01', 12, 'B', '2024-03-25 10:05', 'RSP/1303/0001'),
    ('13-aa-02', 12, 'A', '2024-05-25 10:35', 'RSP/1305/0002'),
    ('13-aa-04', 5, null, '2024-06-01 10:35', 'RSP/1306/0004');

-- Over-the-counter sales. Sale 1 is a registered patient's: two ready-made items (the first taken
-- only at noon), a compounded medicine of two lines, and a line of no known kind of packing. Sale 2 is
-- a walk-in buyer written in lower case, without a date of birth or an address. Sale 3 has no lines;
-- sale 4 a compounded line whose dose is 0.
insert into strukpelayanan_t (norec, nostruk, nostruk_intern, tglstruk, tglfaktur, namapasien_klien, namatempattujuan,
                              objectruanganfk) values
    ('13-sp-01', 'OB/1312/0001', '00130201', '2024-12-19 09:00', '2000-01-10', 'Budi Santoso', 'Jl. Melati No. 1', 130001),
    ('13-sp-02', 'OB/1312/0002', null, '2024-12-19 09:30', null, 'ibu rina', null, 130001),
    ('13-sp-03', 'OB/1312/0003', null, '2024-12-19 10:00', null, 'Tanpa Obat', null, 130001),
    ('13-sp-04', 'OB/1312/0004', null, '2024-12-19 10:30', null, 'Dosis Nol', null, 130001);
insert into strukpelayanandetail_t (norec, nostrukfk, objectprodukfk, qtyproduk, objectjeniskemasanfk, aturanpakai, resepke,
                                    qtydetailresep, dosis, objectsatuanstandarfk, satuanresepfk, tglkadaluarsa,
                                    ispagi, issiang, issore, ismalam) values
    ('13-spd-01', '13-sp-01', 130101, 10, 2, '3x1', 1, null, null, 130051, 130061, '2025-06-05 14:30', false, true, false, false),
    ('13-spd-02', '13-sp-01', 130102, 6, 2, '2x1', 2, null, null, 130052, null, null, true, false, true, true),
    ('13-spd-03', '13-sp-01', 130103, 1, 1, '3x1', 3, 7, 2, 130051, null, null, true, false, false, false),
    ('13-spd-04', '13-sp-01', 130108, 1, 1, '3x1', 3, 3, 2, 130051, 130062, null, true, false, false, false),
    ('13-spd-05', '13-sp-01', 130108, 1, 3, '1x1', 4, null, null, 130051, null, null, true, false, false, false),
    ('13-spd-06', '13-sp-02', 130101, 2, 2, '1x1', 1, null, null, 130051, null, null, true, false, false, false),
    ('13-spd-07', '13-sp-04', 130103, 1, 1, '1x1', 1, 3, 0, 130051, null, null, true, false, false, false);

-- Eligibility letters: one number recorded on two insurance uses, another on one.
insert into pemakaianasuransi_t (norec, noregistrasifk, nosep, tglsep) values
    ('13-pa-01', '13-pd-01', '1301R0011224V000001', '2024-03-25 08:05'),
    ('13-pa-02', '13-pd-01', '1301R0011224V000001', '2024-03-25 08:10'),
    ('13-pa-03', '13-pd-02', '1301R0011224V000002', '2024-05-25 09:35');

-- Laboratory orders: order 1 has two registration-queue rows that refer to it, order 2 none (and is
-- done), order 3 comes from a room without a department.
insert into strukpraorder_t (norec, noorder, nocmfk, objectruanganfk, objectruangantujuanfk, objectpegawaiorderfk,
                             tglorder, keteranganlainnya, cito, statusorder) values
    ('13-so-01', 'LAB1312190001', 130201, 130002, 130004, 130041, '2024-12-19 08:30', 'Puasa', false, null),
    ('13-so-02', 'LAB1312190002', 130202, 130003, 130004, null, '2024-12-19 09:45', null, true, 1),
    ('13-so-03', 'LAB1312190003', 130203, 130005, 130004, null, '2024-12-19 10:15', null, false, null);
insert into antrianpasienregistrasi_t (norec, noreservasi, tanggalreservasi, strukpraorderfk) values
    ('13-apr-02', 'RSV1300002', '2024-12-18 15:00', '13-so-01'),
    ('13-apr-03', 'RSV1300003', '2024-12-18 15:30', '13-so-01');
