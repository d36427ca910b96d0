-- The registration desk's test hospital. Ids and keys 111000-111999 where the documents do not name
-- the hospital's own (departments, patient groups, sexes, the deposit product, fee components).
insert into profile_m (id, kdprofile, statusenabled, namaexternal, namalengkap, namapemerintahan, alamatlengkap,
                       fixedphone, faksimile, website, kodepos, alamatemail, namakota) values
    (21, 21, true, 'RSUD Uji', 'Rumah Sakit Umum Daerah Uji Coba', 'Pemerintah Kota Uji', 'Jl. Pahlawan No. 11',
     '022-1100', '022-1101', 'www.rsuduji.go.id', '40110', 'daftar@rsuduji.go.id', 'Kota Uji');

insert into departemen_m (id, kdprofile, namadepartemen) values
    (3, 21, 'Instalasi Rehabilitasi Medik'), (16, 21, 'Instalasi Rawat Inap'), (18, 21, 'Instalasi Rawat Jalan'),
    (24, 21, 'Instalasi Gawat Darurat'), (25, 21, 'Instalasi Bedah Sentral'), (27, 21, 'Instalasi Radiologi'),
    (28, 21, 'Instalasi Hemodialisa'), (35, 21, 'Instalasi Perinatologi');

insert into ruangan_m (id, kdprofile, namaruangan, objectdepartemenfk, prefixnoantrian, kodeexternal, kdinternal) values
    (111001, 21, 'Poli Kandungan', 18, 'C', 'OBG', 'INT-OBG'),
    (111002, 21, 'Poli Gigi', 18, null, null, 'INT-GIG'),
    (111003, 21, 'IGD', 24, 'E', 'IGD', 'INT-IGD'),
    (111004, 21, 'Ruang Anggrek', 16, null, null, 'INT-ANG'),
    (111005, 21, 'Kamar Operasi', 25, null, null, 'INT-IBS'),
    (111006, 21, 'Perinatologi', 35, null, null, 'INT-PER'),
    (111007, 21, 'Rehab Medik', 3, 'R', null, 'INT-REH');

insert into kamar_m (id, namakamar, objectruanganfk) values (111011, 'Anggrek 3', 111004);
insert into tempattidur_m (id, nomorbed, objectkamarfk) values (111012, 2, 111011);
insert into kelas_m (id, namakelas) values (111021, 'Kelas I'), (111022, 'Kelas III'), (111023, 'Non Kelas');
insert into kelompokpasien_m (id, kelompokpasien) values (1, 'Umum'), (2, 'BPJS'), (4, 'BPJS Non PBI'), (10, 'Jamkesda');
insert into rekanan_m (id, namarekanan) values (111031, 'BPJS Kesehatan');
insert into jeniskelamin_m (id, jeniskelamin, reportdisplay) values (1, 'Laki-laki', 'L'), (2, 'Perempuan', 'P'), (3, 'Tidak Diketahui', '-');
insert into asalrujukan_m (id, asalrujukan) values (111041, 'Puskesmas Uji');
insert into agama_m (id, agama) values (111051, 'Islam');
insert into pekerjaan_m (id, pekerjaan) values (111052, 'Guru');
insert into pendidikan_m (id, pendidikan) values (111053, 'S1');
insert into kebangsaan_m (id, name) values (111054, 'Indonesia');
insert into statusperkawinan_m (id, statusperkawinan) values (111055, 'Kawin');
insert into diagnosa_m (id, kddiagnosa, namadiagnosa) values
    (111061, 'K35.8', 'Apendisitis akut'), (111062, 'Z34.0', 'Pengawasan kehamilan'), (111063, 'R50', null);

insert into pegawai_m (id, kdprofile, namalengkap, nippns) values
    (111301, 21, 'dr. Ratna Dewi, Sp.OG', '197905142006042001'),
    (111302, 21, 'dr. Yusuf Halim', null),
    (111303, 21, null, null),
    (111304, 21, 'dr. Lina, Sp.An', null);

-- 111101: two address rows (the documents print the first); 111102: no address, no father's name, a
-- ten-character record number; 111103: a newborn of no recorded sex; 111104: no record number; 111105: no birth date.
insert into pasien_m (id, kdprofile, nocm, namapasien, tgllahir, objectjeniskelaminfk, noidentitas, nohp, namaayah,
                      namakeluarga, namasuamiistri, tempatlahir, notelepon, nobpjs, noasuransilain, hubungankeluargapj,
                      penanggungjawab, teleponpenanggungjawab, alamatrmh, objectagamafk, objectpekerjaanfk,
                      objectpendidikanfk, objectkebangsaanfk, objectstatusperkawinanfk) values
    (111101, 21, '11000101', 'Siti Aminah', '1980-03-05', 2, '  3204014503800001 ', '0811000101', 'Abdul Karim',
     null, 'Hasan', 'Kota Uji', '0221100101', '0001111101', null, null, 'Hasan', '0811000109', 'Jl. Rumah 1',
     111051, 111052, 111053, 111054, 111055),
    (111102, 21, '1100000102', 'Budi Santoso', '1975-08-17', 1, null, '0811000102', null,
     'Santoso', null, 'Kota Lain', null, null, 'ASK-111102', 'Istri', 'Lestari', null, null,
     null, null, null, null, null),
    (111103, 21, '11000103', 'Bayi Ny. Siti', '2026-12-18', 3, null, null, 'Hasan', 'Basri', null, null, null, null,
     null, null, null, null, null, null, null, null, null, null),
    (111104, 21, null, 'Tanpa Nomor', '1990-01-01', 1, '3204000000000004', null, 'Ayah', null, null, null, null, '0001111104',
     null, null, null, null, null, null, null, null, null, null),
    (111105, 21, '11000105', 'Tanpa Tanggal Lahir', null, 1, null, null, null, null, null, null, null, null,
     null, null, null, null, null, null, null, null, null, null);

insert into alamat_m (id, nocmfk, alamatlengkap, mobilephone2, kotakabupaten, kecamatan, namadesakelurahan) values
    (111201, 111101, 'Jl. Pertama No. 1', '0811000101', 'Kota Uji', 'Cibeunying', 'Sukaluyu'),
    (111202, 111101, 'Jl. Kedua No. 2', '0811000199', 'Kota Lama', 'Lama', 'Lama'),
    (111203, 111103, 'Jl. Pertama No. 1', null, null, null, null),
    (111204, 111104, 'Jl. Ketiga No. 3', null, null, null, null);

insert into asuransipasien_m (id, nocmfk, namapeserta, jenispeserta, kdprovider, nmprovider, objectkelasdijaminfk, tgllahir, notelpmobile) values
    (111071, 111101, 'SITI AMINAH', 'PEKERJA PENERIMA UPAH', '0113B001', 'Puskesmas Uji', 111021, '1980-03-05', '0811000101'),
    (111072, 111102, 'BUDI SANTOSO', 'PBI', '0113B002', 'Klinik Uji', 111022, null, null);

-- 1100000001: the first patient at the obstetric clinic from a reservation, with an emergency visit
-- too; 1100000002: the second patient admitted through the emergency room and operated on;
-- 1100000003: the patient without a record number in the newborn ward; then the first patient's
-- earlier clinic visit, earlier stay, a cancelled visit and a visit of another hospital profile.
insert into pasiendaftar_t (norec, kdprofile, noregistrasi, tglregistrasi, nocmfk, objectruanganlastfk, objectkelasfk,
                            objectpegawaifk, objectrekananfk, objectkelompokpasienlastfk, statuspasien, statusschedule,
                            objectdokterpemeriksafk, objectruanganasalfk) values
    ('pd-111001', 21, '1100000001', '2026-12-19 14:05:00', 111101, 111001, 111023, 111301, 111031, 2, 'LAMA', '1100000001', 111302, 111003),
    ('pd-111002', 21, '1100000002', '2026-12-18 00:30:00', 111102, 111004, 111022, null, null, 1, 'BARU', null, null, null),
    ('pd-111003', 21, '1100000003', '2026-12-18 04:30:00', 111104, 111006, 111022, 111301, null, 10, 'BARU', null, null, null),
    ('pd-111004', 21, '1100000004', '2026-11-02 10:15:00', 111101, 111002, 111023, 111301, null, 1, 'LAMA', null, null, null),
    ('pd-111005', 21, '1100000005', '2026-06-10 21:40:00', 111101, 111004, 111021, 111301, null, 1, 'LAMA', null, null, null),
    ('pd-111006', 21, '1100000006', '2026-12-01 09:00:00', 111101, 111001, 111023, 111301, null, 1, 'LAMA', null, null, null),
    ('pd-111007', 22, '1100000007', '2026-12-10 09:00:00', 111101, 111001, 111023, 111301, null, 1, 'LAMA', null, null, null),
    ('pd-111008', 21, '1100000008', '2026-12-19 08:00:00', 111103, 111007, 111023, 111302, null, 4, 'BARU', null, null, null);

insert into batalregistrasi_t (norec, pasiendaftarfk) values ('bt-111006', 'pd-111006');

insert into antrianpasiendiperiksa_t (norec, noregistrasifk, tglregistrasi, tglmasuk, objectruanganfk, objectkelasfk,
                                      objectkamarfk, objectpegawaifk, objectasalrujukanfk, noantrian, objectruanganasalfk, nobed) values
    ('apd-111001', 'pd-111001', '2026-12-19 14:05:00', '2026-12-19 14:05:00', 111001, 111023, null, 111301, 111041, 7, null, null),
    ('apd-111002', 'pd-111001', '2026-12-19 15:00:00', '2026-12-19 15:00:00', 111003, 111023, null, 111302, null, 3, null, null),
    ('apd-111003', 'pd-111002', '2026-12-18 00:30:00', '2026-12-18 00:30:00', 111003, 111023, null, 111302, null, 2, null, null),
    ('apd-111004', 'pd-111002', '2026-12-18 03:00:00', '2026-12-18 03:10:00', 111004, 111022, 111011, 111302, null, null, 111003, 111012),
    ('apd-111005', 'pd-111002', '2026-12-18 09:00:00', '2026-12-18 09:00:00', 111005, 111022, null, 111304, null, null, 111004, null),
    ('apd-111006', 'pd-111003', '2026-12-18 04:30:00', '2026-12-18 04:30:00', 111006, 111022, null, 111301, null, null, null, null),
    ('apd-111007', 'pd-111004', '2026-11-02 10:15:00', '2026-11-02 10:15:00', 111002, 111023, null, 111301, null, 1, null, null),
    ('apd-111008', 'pd-111005', '2026-06-10 21:40:00', '2026-06-10 21:40:00', 111004, 111021, null, 111301, null, null, null, null),
    ('apd-111009', 'pd-111006', '2026-12-01 09:00:00', '2026-12-01 09:00:00', 111001, 111023, null, 111301, null, 4, null, null),
    ('apd-111010', 'pd-111008', '2026-12-19 08:00:00', '2026-12-19 08:00:00', 111007, 111023, null, 111302, null, 9, null, null);

insert into detaildiagnosapasien_t (norec, noregistrasifk, objectdiagnosafk) values
    ('dd-111001', 'apd-111004', 111061), ('dd-111002', 'apd-111004', 111063);

insert into antrianpasienregistrasi_t (norec, noreservasi, tanggalreservasi, tglinput, norujukan, noantrian, strukpraorderfk, nocmfk, objectruanganfk) values
    ('apr-111001', '1100000001', '2026-12-19 07:05:00', '2026-12-12 14:30:00', 'RJK-111001', 7, null, 111101, 111001),
    ('apr-111002', '1100000010', '2026-12-26 14:30:00', '2026-12-19 09:05:00', null, 5, 'so-111001', 111101, 111002),
    ('apr-111003', '1100000011', '2026-12-27 09:00:00', '2026-12-19 09:06:00', null, 6, 'so-111002', null, 111001),
    ('apr-111004', '1100000012', null, null, null, null, 'so-111003', 111101, 111001);
insert into strukpraorder_t (norec, nocmfk, objectpegawaiorderfk, objectruangantujuanfk) values
    ('so-111001', 111101, 111301, 111002), ('so-111002', null, 111302, 111001), ('so-111003', 111101, null, 111001);

-- Two insurance uses of the first registration (the first by key is the eligibility letter's).
insert into pemakaianasuransi_t (norec, noregistrasifk, nosep, tglsep, objectasuransipasienfk, diagnosisfk, tanggalsep,
                                 nokepesertaan, norujukan, ppkrujukan, catatan, polirujukankode, polirujukannama,
                                 penjaminlaka, prolanisprb, namadjpjpmelayanni) values
    ('pa-111001', 'pd-111001', 'SEP-111001', '2026-12-19 14:10:00', 111071, 111062, '2026-12-19 14:10:00', '0001111101',
     'RJK-111001', 'Puskesmas Uji', 'Kontrol', null, null, '2', 'Ya', 'dr. Ratna Dewi, Sp.OG'),
    ('pa-111002', 'pd-111001', 'SEP-111002', '2026-12-19 15:10:00', 111071, null, null, '0001111101',
     null, null, null, 'ANA', 'Poli Anak Rujukan', null, null, null),
    ('pa-111003', 'pd-111002', 'SEP-111003', null, 111072, 111061, null, null, null, null, null, null, null, '9', null, null);

insert into bpjsrencanakontrol_t (norec, nosuratkontrol, namadokter, namapolitujuan, nokartu, tglrencanakontrol, tglterbitkontrol, keterangan) values
    ('rk-111001', 'K-111001', 'dr. Ratna Dewi, Sp.OG', 'KEBIDANAN', '0001111101', '2027-05-09', '2026-12-19 09:10:00', 'Kontrol 30 minggu'),
    ('rk-111002', 'K-111002', 'dr. Yusuf Halim', 'BEDAH', '9999999999', null, null, null);

insert into produk_m (id, kdprofile, namaproduk) values
    (111601, 21, 'Konsultasi Spesialis'), (111602, 21, 'USG Kehamilan'), (111603, 21, 'Pemeriksaan IGD'),
    (111604, 21, 'Visite Dokter'), (111605, 21, 'Apendektomi'), (111606, 21, 'Anestesi Umum'), (402611, 21, 'Deposit');

insert into pelayananpasien_t (norec, noregistrasifk, produkfk, tglpelayanan, jumlah, hargasatuan, hargajual, hargadiscount) values
    ('pp-111001', 'apd-111001', 111601, '2026-12-19 14:30:00', 1, 175000, 175000, null),
    ('pp-111002', 'apd-111001', 111602, '2026-12-19 14:50:00', 2, null, 250000, 25000),
    ('pp-111003', 'apd-111001', 402611, '2026-12-19 14:20:00', 1, 500000, 500000, null),
    ('pp-111004', 'apd-111002', 111603, '2026-12-19 15:10:00', 1, 95000, 95000, null),
    ('pp-111005', 'apd-111004', 111604, '2026-12-18 07:00:00', 1, 120000, 120000, null),
    ('pp-111006', 'apd-111004', 111604, '2026-12-18 19:00:00', 1, 120000, 120000, 20000),
    ('pp-111007', 'apd-111005', 111605, '2026-12-18 09:30:00', 1, 4500000, 4500000, null),
    ('pp-111008', 'apd-111005', 111606, '2026-12-18 09:20:00', 1, 1750000, 1750000, 50000);

insert into pelayananpasiendetail_t (norec, pelayananpasien, noregistrasifk, produkfk, komponenhargafk, jumlah, hargajual, hargadiscount) values
    ('ppd-111001', 'pp-111001', 'apd-111001', 111601, 94, 1, 125000, null),
    ('ppd-111002', 'pp-111001', 'apd-111001', 111601, 38, 1, 50000, null),
    ('ppd-111003', 'pp-111007', 'apd-111005', 111605, 35, 1, 2000000, null),
    ('ppd-111004', 'pp-111007', 'apd-111005', 111605, 21, 1, 1250000, null),
    ('ppd-111005', 'pp-111008', 'apd-111005', 111606, 35, 2, 500000, null),
    ('ppd-111006', 'pp-111008', 'apd-111005', 111606, 38, null, 100000, null);

insert into pelayananpasienpetugas_t (norec, pelayananpasien, objectpegawaifk, objectjenispetugaspefk) values
    ('ppt-111001', 'pp-111001', 111301, 4),
    ('ppt-111002', 'pp-111005', 111302, 4),
    ('ppt-111003', 'pp-111007', 111302, 1);
